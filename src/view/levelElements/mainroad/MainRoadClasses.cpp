// The element classes of the main road: mines and simple explosives, safes and bonus stars.
#include "view/levelElements/LevelElementClasses.h"
#include "view/levelElements/mainroad/LevelElementBonus.h"
#include "view/levelElements/mainroad/LevelElementMine.h"
#include "view/levelElements/mainroad/LevelElementRectSimpleExplosive.h"
#include "view/levelElements/mainroad/LevelElementSafe.h"
#include "view/levelElements/mainroad/LevelElementSafeOne.h"
#include "view/levelElements/mainroad/LevelElementSafeThree.h"
#include "view/levelElements/mainroad/LevelElementSafeTwo.h"
#include "view/levelElements/mainroad/LevelElementSimpleExplosive.h"

// Lists the main road classes for the class registry, pairing each type with the name it is
// registered under. The subclasses need entries of their own even where they add little code:
// LevelElementSafeOne, for one, turns the smoke on, while LevelElementSafe leaves it off. The
// compiler does not compare the quoted name with the template argument, so a renamed class needs
// both changed together.
ClassEntries mainRoadElementClasses() {
    const std::string p = Imports::LEVEL_ELEMENTS;
    return {
        elementClassEntry<LevelElementMine>(p, "LevelElementMine"),
        elementClassEntry<LevelElementSimpleExplosive>(p, "LevelElementSimpleExplosive"),
        elementClassEntry<LevelElementRectSimpleExplosive>(p, "LevelElementRectSimpleExplosive"),
        elementClassEntry<LevelElementSafe>(p, "LevelElementSafe"),
        elementClassEntry<LevelElementSafeOne>(p, "LevelElementSafeOne"),
        elementClassEntry<LevelElementSafeTwo>(p, "LevelElementSafeTwo"),
        elementClassEntry<LevelElementSafeThree>(p, "LevelElementSafeThree"),
        elementClassEntry<LevelElementBonus>(p, "LevelElementBonus"),
    };
}
