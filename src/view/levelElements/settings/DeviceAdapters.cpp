/*
 * Pairs the behaviour names of the level devices, single and composite, with factories for their
 * adapter classes. Each factory makes a new adapter for the element it is given, so nothing is
 * shared between elements through this list.
 */
#include "view/levelElements/settings/AdapterCompositeDevices.h"
#include "view/levelElements/settings/AdapterLevelElementBalloon.h"
#include "view/levelElements/settings/AdapterLevelElementRandomCreation.h"
#include "view/levelElements/settings/AdapterLevelElementResizable.h"
#include "view/levelElements/settings/AdapterLevelElementSpring.h"
#include "view/levelElements/settings/AdapterLevelElementTeleport.h"
#include "view/levelElements/settings/AdapterLevelElementWorldJoint.h"
#include "view/levelElements/settings/AdapterRegistry.h"

AdapterRegistry::Entries deviceAdapters() {
    // The text is the lookup key and the template argument is the class that gets built; the
    // compiler does not compare the two. A misspelled key still compiles, but a lookup by the
    // right name then finds no factory, and the element plays without its behaviour. When adding a
    // device, keep both in step.
    return {
        AdapterRegistry::entry<AdapterLevelElementTeleport>("AdapterLevelElementTeleport"),
        AdapterRegistry::entry<AdapterLevelElementRandomCreation>("AdapterLevelElementRandomCreation"),
        AdapterRegistry::entry<AdapterLevelElementBalloon>("AdapterLevelElementBalloon"),
        AdapterRegistry::entry<AdapterLevelElementSpring>("AdapterLevelElementSpring"),
        AdapterRegistry::entry<AdapterLevelElementWorldJoint>("AdapterLevelElementWorldJoint"),
        AdapterRegistry::entry<AdapterLevelElementResizableBox>("AdapterLevelElementResizableBox"),
        AdapterRegistry::entry<AdapterLevelElementResizableRect>("AdapterLevelElementResizableRect"),
        AdapterRegistry::entry<AdapterLevelElementResizableCircle>("AdapterLevelElementResizableCircle"),
        AdapterRegistry::entry<AdapterCompositeBarrow>("AdapterCompositeBarrow"),
        AdapterRegistry::entry<AdapterCompositeBarrowTr>("AdapterCompositeBarrowTr"),
        AdapterRegistry::entry<AdapterCompositeSwing>("AdapterCompositeSwing"),
        AdapterRegistry::entry<AdapterCompositeTonna>("AdapterCompositeTonna"),
    };
}
