/*
 * Pairs the rocket and cannon behaviour names with the factories that build them. The rockets use
 * the common entry helper, while the cannon has its own factory because its adapter also needs a
 * facing.
 */
#include "view/levelElements/cannons/CompositeLevelElementCannonRight.h"
#include "view/levelElements/settings/AdapterCompositeCannon.h"
#include "view/levelElements/settings/AdapterLevelElementFireRocket.h"
#include "view/levelElements/settings/AdapterLevelElementRocketHorizontal.h"
#include "view/levelElements/settings/AdapterLevelElementRocketVertical.h"
#include "view/levelElements/settings/AdapterRegistry.h"

// The behaviours of the rockets and cannons.
AdapterRegistry::Entries rocketAndCannonAdapters() {
    return {
        AdapterRegistry::entry<AdapterLevelElementFireRocket>("AdapterLevelElementFireRocket"),
        AdapterRegistry::entry<AdapterLevelElementRocketHorizontal>("AdapterLevelElementRocketHorizontal"),
        AdapterRegistry::entry<AdapterLevelElementRocketVertical>("AdapterLevelElementRocketVertical"),
        {"AdapterCompositeCannon",
         [](const std::shared_ptr<LevelElement>& cannon) -> std::shared_ptr<AdapterLevelElement> {
             // The facing is the composite's: the right cannon faces right, its twin left.
             const bool right =
                 std::dynamic_pointer_cast<CompositeLevelElementCannonRight>(cannon) != nullptr;
             // The cast gives null for any element that is not the right cannon, so such an
             // element faces left. The facing is settled here, when the adapter is made.
             return AdapterLevelElement::make<AdapterCompositeCannon>(cannon, right);
         }},
    };
}
