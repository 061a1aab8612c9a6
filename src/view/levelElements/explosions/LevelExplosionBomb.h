#pragma once

#include "view/levelElements/LevelElementClasses.h"
#include "view/levelElements/animations/LevelElementAnimation.h"

// The blast of every explosion, made by class name by "create_explosion"; removed at its last frame.
class LevelExplosionBomb : public LevelElementAnimation {
  public:
    LevelExplosionBomb() { setClassId("AssetLevelExplosionBomb"); }
};

// The class registry's entries of the explosions group.
ClassEntries explosionClasses();
