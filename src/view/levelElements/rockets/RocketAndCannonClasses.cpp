/*
 * Builds the table that pairs the element types of the rockets and the right cannon with their
 * class names. Each entry takes its C++ type from the template argument and its name from a
 * string, and all of them share one prefix. The function keeps no state and returns a fresh table
 * on each call, so a caller may keep or merge it freely.
 */
#include "utils/Imports.h"
#include "view/levelElements/LevelElementClasses.h"
#include "view/levelElements/cannons/CompositeLevelElementCannonRight.h"
#include "view/levelElements/cannons/LevelElementRackCannonLeft.h"
#include "view/levelElements/cannons/LevelElementRackCannonRight.h"
#include "view/levelElements/cannons/LevelElementShellCannon.h"
#include "view/levelElements/cannons/LevelElementTrunkCannonRight.h"
#include "view/levelElements/rockets/CompositeLevelElementRocket.h"
#include "view/levelElements/rockets/LevelElementFireRocket.h"
#include "view/levelElements/rockets/LevelElementRocketHorizontal.h"
#include "view/levelElements/rockets/LevelElementRocketWingBot.h"
#include "view/levelElements/rockets/LevelElementRocketWingMiddle.h"
#include "view/levelElements/rockets/LevelElementRocketWingTop.h"

// The rockets and the right cannon with their parts (the left cannon, its trunk and the wheels come with
// the composite family).
ClassEntries rocketAndCannonClasses() {
    const std::string p = Imports::LEVEL_ELEMENTS;
    // The compiler checks the type in each entry but not the text beside it. A new element needs
    // its header above and a line here, with the name spelt exactly as the lookup expects; a
    // mistyped name still compiles.
    return {
        elementClassEntry<LevelElementFireRocket>(p, "LevelElementFireRocket"),
        elementClassEntry<LevelElementRocketHorizontal>(p, "LevelElementRocketHorizontal"),
        elementClassEntry<CompositeLevelElementRocket>(p, "CompositeLevelElementRocket"),
        elementClassEntry<LevelElementRocketWingBot>(p, "LevelElementRocketWingBot"),
        elementClassEntry<LevelElementRocketWingTop>(p, "LevelElementRocketWingTop"),
        elementClassEntry<LevelElementRocketWingMiddle>(p, "LevelElementRocketWingMiddle"),
        elementClassEntry<CompositeLevelElementCannonRight>(p, "CompositeLevelElementCannonRight"),
        elementClassEntry<LevelElementTrunkCannonRight>(p, "LevelElementTrunkCannonRight"),
        elementClassEntry<LevelElementRackCannonRight>(p, "LevelElementRackCannonRight"),
        elementClassEntry<LevelElementRackCannonLeft>(p, "LevelElementRackCannonLeft"),
        elementClassEntry<LevelElementShellCannon>(p, "LevelElementShellCannon"),
    };
}
