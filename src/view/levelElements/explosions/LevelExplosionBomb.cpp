/*
 * Supplies the registry entry through which the blast is made by name.
 */
#include "view/levelElements/explosions/LevelExplosionBomb.h"

ClassEntries explosionClasses() {
    return {plainClassEntry<LevelExplosionBomb>(Imports::EXPLOSIONS, "LevelExplosionBomb")};
}
