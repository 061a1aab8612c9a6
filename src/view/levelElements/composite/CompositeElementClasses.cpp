/*
 * Lists the left cannon and its two part classes for the class registry.
 */
#include "utils/Imports.h"
#include "view/levelElements/LevelElementClasses.h"
#include "view/levelElements/composite/CannonParts.h"
#include "view/levelElements/composite/CompositeLevelElementCannonLeft.h"

ClassEntries compositeElementClasses() {
    const std::string p = Imports::LEVEL_ELEMENTS;
    // Type and name are written separately, so the compiler does not notice a name paired with the
    // wrong class.
    return {
        elementClassEntry<CompositeLevelElementCannonLeft>(p, "CompositeLevelElementCannonLeft"),
        elementClassEntry<LevelElementTrunkCannonLeft>(p, "LevelElementTrunkCannonLeft"),
        elementClassEntry<LevelElementWheelCannonBig>(p, "LevelElementWheelCannonBig"),
    };
}
