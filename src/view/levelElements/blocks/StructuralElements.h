#pragma once

#include <vector>

#include "view/levelElements/LevelElementClasses.h"
#include "view/levelElements/blocks/BlockClass.h"

// The plain structural pieces (boards, beams, boxes, static triangles, the coin, the ram, the pirate):
// what each is in play comes from its element definition; the class only sets one of these groups:
// - none: nothing at all;
// - wooden: the removable behaviour with the box-break clip, no touch action and no sound;
// - pinned: the world-joint behaviour, which pins the board to the world at its definition's joint side;
// - composite part: passes its activations and blasts on to its composite;
// - own picture: fetches its picture by class name when it is created without one.
class StructuralElements {
  public:
    StructuralElements() = delete;

    static const std::vector<BlockClass>& classes();
};

// The class registry's entries of the pieces.
ClassEntries structuralElementClasses();
