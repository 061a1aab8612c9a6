#pragma once

#include "view/levelElements/LevelElementClasses.h"
#include "view/levelElements/animations/LevelElementAnimation.h"

// The effect clips of the animations group, made by class name by "create_animation". Each shows the
// atlas frames "Asset" + its class name; the held ones stay on their last frame.

// A block breaking: green, fragile and wooden blocks and boards, a popped balloon.
class AnimationDestroyBox : public LevelElementAnimation {
  public:
    AnimationDestroyBox() { setClassId("AssetAnimationDestroyBox"); }
};

// Ice shattering: ice blocks, the ice-breaking fragile blocks and the teleport's flash.
class AnimationIce : public LevelElementAnimation {
  public:
    AnimationIce() { setClassId("AssetAnimationIce"); }
};

// The leafy puff of the older green blocks.
class AnimationGreen : public LevelElementAnimation {
  public:
    AnimationGreen() { setClassId("AssetAnimationGreen"); }
};

// A bonus star collected.
class AnimationBonus : public LevelElementAnimation {
  public:
    AnimationBonus() { setClassId("AssetAnimationBonus"); }
};

// A spring thrown up, shown in the spring's own container.
class AnimationSpring : public LevelElementAnimation {
  public:
    AnimationSpring() { setClassId("AssetAnimationSpring"); }
};

// A cannon's muzzle flash.
class AnimationShootCannon : public LevelElementAnimation {
  public:
    AnimationShootCannon() { setClassId("AssetAnimationShootCannon"); }
};

// A safe opening, inside the safe's container: held on its last frame.
class AnimationSafe : public LevelElementAnimation {
  public:
    AnimationSafe() {
        setClassId("AssetAnimationSafe");
        holdOnLastFrame();
    }
};

// Held clips that no element or adapter asks for.
class AnimationBoss1 : public LevelElementAnimation {
  public:
    AnimationBoss1() {
        setClassId("AssetAnimationBoss1");
        holdOnLastFrame();
    }
};

class AnimationBoss2 : public LevelElementAnimation {
  public:
    AnimationBoss2() {
        setClassId("AssetAnimationBoss2");
        holdOnLastFrame();
    }
};

class AnimationBoss3 : public LevelElementAnimation {
  public:
    AnimationBoss3() {
        setClassId("AssetAnimationBoss3");
        holdOnLastFrame();
    }
};

// The class registry's entries of the animations group.
ClassEntries animationClasses();
