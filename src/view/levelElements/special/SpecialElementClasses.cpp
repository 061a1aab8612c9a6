/*
 * Builds the list that ties each special element's class name to its C++ type, under the level
 * elements prefix. The type and the string are written separately, so the compiler does not notice
 * when they differ. The string has to equal the name the class passes to its constructor, because
 * that name picks the row in the special element table.
 */
#include "utils/Imports.h"
#include "view/levelElements/LevelElementClasses.h"
#include "view/levelElements/special/ExplosiveElements.h"
#include "view/levelElements/special/PlainSpecialElements.h"
#include "view/levelElements/special/RocketElements.h"

// The list is made anew and returned by value on each call. A new class needs an entry here and,
// if it sets anything, a row of the same name in specialElementTable(); without a row it is still
// built, with default settings.
ClassEntries specialElementClasses() {
    const std::string p = Imports::LEVEL_ELEMENTS;
    return {
        elementClassEntry<LevelElementBomb>(p, "LevelElementBomb"),
        elementClassEntry<LevelElementRedBomb>(p, "LevelElementRedBomb"),
        elementClassEntry<LevelElementBarrel>(p, "LevelElementBarrel"),
        elementClassEntry<LevelElementSimpleSmallExplosive>(p, "LevelElementSimpleSmallExplosive"),
        elementClassEntry<LevelElementRectSimpleSmallExplosive>(p, "LevelElementRectSimpleSmallExplosive"),
        elementClassEntry<LevelElementRocketVertical>(p, "LevelElementRocketVertical"),
        elementClassEntry<LevelElementRocketBody>(p, "LevelElementRocketBody"),
        elementClassEntry<LevelElementSpring>(p, "LevelElementSpring"),
        elementClassEntry<LevelElementResizeBox>(p, "LevelElementResizeBox"),
        elementClassEntry<LevelElementTonna>(p, "LevelElementTonna"),
        elementClassEntry<LevelElementSmallFixedBoardRight>(p, "LevelElementSmallFixedBoardRight"),
        elementClassEntry<LevelElementRandomCreation>(p, "LevelElementRandomCreation"),
        elementClassEntry<LevelElementBoardWood>(p, "LevelElementBoardWood"),
        elementClassEntry<LevelElementChainPart1>(p, "LevelElementChainPart1"),
        elementClassEntry<LevelElementBridgePart>(p, "LevelElementBridgePart"),
        elementClassEntry<LevelElementBar>(p, "LevelElementBar"),
        elementClassEntry<LevelElementBall>(p, "LevelElementBall"),
        elementClassEntry<LevelElementPlummet>(p, "LevelElementPlummet"),
        elementClassEntry<LevelElementTriangle>(p, "LevelElementTriangle"),
        elementClassEntry<LevelElementFreeBeam>(p, "LevelElementFreeBeam"),
        elementClassEntry<LevelElementWheelCannonSmall>(p, "LevelElementWheelCannonSmall"),
    };
}
