// The behaviour adapters of the main road: explosives, safes and everything that vanishes when triggered.
#include "view/levelElements/settings/AdapterLevelElementBomb.h"
#include "view/levelElements/settings/AdapterLevelElementMine.h"
#include "view/levelElements/settings/AdapterLevelElementRemovable.h"
#include "view/levelElements/settings/AdapterLevelElementSafe.h"
#include "view/levelElements/settings/AdapterRegistry.h"

AdapterRegistry::Entries mainRoadAdapters() {
    return {
        AdapterRegistry::entry<AdapterLevelElementBomb>("AdapterLevelElementBomb"),
        AdapterRegistry::entry<AdapterLevelElementMine>("AdapterLevelElementMine"),
        AdapterRegistry::entry<AdapterLevelElementSafe>("AdapterLevelElementSafe"),
        AdapterRegistry::entry<AdapterLevelElementRemovable>("AdapterLevelElementRemovable"),
    };
}
