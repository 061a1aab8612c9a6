#pragma once

#include "view/levelElements/mainroad/LevelElementSimpleExplosive.h"

// A crate of explosive: the same behaviour as the tied dynamite, in its own picture and definition.
class LevelElementRectSimpleExplosive : public LevelElementSimpleExplosive {
  public:
    using LevelElementSimpleExplosive::LevelElementSimpleExplosive;
};
