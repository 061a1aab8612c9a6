/*
 * Lists the effect clips as pairs of a qualified name and a factory. A factory ignores the model
 * and controller it is given and makes a new clip on each call, whose constructor sets the
 * classId.
 */
#include "view/levelElements/animations/EffectClips.h"

ClassEntries animationClasses() {
    // Joined in front of each bare name to form the entry's full key.
    const std::string group = Imports::ANIMATIONS;
    return {
        plainClassEntry<AnimationBonus>(group, "AnimationBonus"),
        plainClassEntry<AnimationBoss1>(group, "AnimationBoss1"),
        plainClassEntry<AnimationBoss2>(group, "AnimationBoss2"),
        plainClassEntry<AnimationBoss3>(group, "AnimationBoss3"),
        plainClassEntry<AnimationDestroyBox>(group, "AnimationDestroyBox"),
        plainClassEntry<AnimationGreen>(group, "AnimationGreen"),
        plainClassEntry<AnimationIce>(group, "AnimationIce"),
        plainClassEntry<AnimationSafe>(group, "AnimationSafe"),
        plainClassEntry<AnimationShootCannon>(group, "AnimationShootCannon"),
        plainClassEntry<AnimationSpring>(group, "AnimationSpring"),
    };
}
