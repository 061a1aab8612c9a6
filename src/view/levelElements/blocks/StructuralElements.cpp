/*
 * Holds the table of plain structural pieces and offers it to the class registry. Small helpers
 * each fill one kind of BlockClass row, classes() lists the rows, and structuralElementClasses()
 * passes them to tabledClassEntries, which turns each row into a factory for TabledLevelElement.
 * No live element is touched here; a row takes effect when its element is constructed and created.
 */
#include "view/levelElements/blocks/StructuralElements.h"

#include "view/levelElements/blocks/TabledLevelElement.h"

namespace {

BlockClass plain(const char* name) {
    return BlockClass{name, "", "", "", "", false, false};
}
// BlockClass is filled by position, adapter third and removal clip fourth; both are strings, so a
// swapped pair still compiles.
BlockClass wooden(const char* name) {
    return BlockClass{name, "", "AdapterLevelElementRemovable", "AnimationDestroyBox", "", false, false};
}
BlockClass pinned(const char* name) {
    return BlockClass{name, "", "AdapterLevelElementWorldJoint", "", "", false, false};
}
BlockClass compositePart(const char* name) {
    return BlockClass{name, "", "", "", "", true, false};
}
// The last flag reaches setNeedGetContent in the TabledLevelElement constructor.
BlockClass ownPicture(const char* name) {
    return BlockClass{name, "", "", "", "", false, true};
}

}  // namespace

const std::vector<BlockClass>& StructuralElements::classes() {
    // Built on the first call and kept until exit, so the returned reference stays valid.
    static const std::vector<BlockClass> all = {
        ownPicture("GamePirate"),
        plain("LevelElementCoin"),
        plain("LevelElementRam"),
        wooden("LevelElementStaticWoodBox"),
        wooden("LevelElementCircleWood"),
        plain("LevelElementStaticSmallTriangle"),
        plain("LevelElementBeam1"),
        plain("LevelElementTriangleBig"),
        wooden("LevelElementBoard"),
        plain("LevelElementDynamicSteelBox"),
        plain("LevelElementSmallFreeBoard"),
        plain("LevelElementSmallBeam"),
        plain("LevelElementSmallSteelBox"),
        wooden("LevelElementSmallFixedBoard"),
        pinned("LevelElementSmallFixedBoardCenter"),
        compositePart("LevelElementSmallBoard"),
        pinned("LevelElementSmallFixedBoardLeft"),
        plain("LevelElementMiddleSteelBox"),
        wooden("LevelElementWoodBox"),
        plain("LevelElementStaticBiglTriangle"),
        plain("LevelElementSteelBox"),
        wooden("LevelElementBoardLongWood"),
        plain("LevelElementStrongBox"),
    };
    return all;
}

ClassEntries structuralElementClasses() {
    return tabledClassEntries(StructuralElements::classes());
}
