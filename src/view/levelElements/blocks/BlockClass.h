#pragma once

#include <string>

// What one class of the material block family or of the plain structural pieces sets: the element class
// is one row of a table, built by TabledLevelElement. Empty texts mean none.
struct BlockClass {
    std::string name;                // the bare class name, "LevelElementIce96x96"
    std::string touchAction;         // set by the constructor
    std::string adapter;             // the behaviour asked of the adapter registry by create
    std::string animationClassName;  // the removal clip, set by create
    std::string soundRemoveId;       // the removal sound, set by create
    bool compositePart = false;      // set by the constructor
    bool ownPicture = false;         // needGetContent, set by the constructor

    bool operator==(const BlockClass&) const = default;
};
