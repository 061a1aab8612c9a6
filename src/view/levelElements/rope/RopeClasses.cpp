// The rope family's entries in the class registry and the adapter registry.
#include "utils/Imports.h"
#include "view/levelElements/LevelElementClasses.h"
#include "view/levelElements/rope/AdapterLevelElementRope.h"
#include "view/levelElements/rope/LevelElementConnectorChain.h"
#include "view/levelElements/rope/LevelElementRope.h"
#include "view/levelElements/settings/AdapterRegistry.h"

// Pairs each of the two C++ types with its class name, both under the LEVEL_ELEMENTS group.
ClassEntries ropeElementClasses() {
    return {
        elementClassEntry<LevelElementRope>(Imports::LEVEL_ELEMENTS, "LevelElementRope"),
        elementClassEntry<LevelElementConnectorChain>(Imports::LEVEL_ELEMENTS, "LevelElementConnectorChain")};
}

// The name must be spelled as LevelElementRope::create passes it to AdapterRegistry::make;
// adapterClasses() joins this list with the other families' lists.
AdapterRegistry::Entries ropeAdapters() {
    return {AdapterRegistry::entry<AdapterLevelElementRope>("AdapterLevelElementRope")};
}
