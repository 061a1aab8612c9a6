#pragma once

#include <memory>

#include "view/levelElements/LevelElement.h"

// A bonus star: a gold star whose picture loops at 31 frames per second. Whatever its definition lets
// collect it removes it (AdapterLevelElementRemovable): the clip "AnimationBonus" bursts where it stood,
// "AssetSound02" chimes and the level counts the star.
class LevelElementBonus : public LevelElement {
  public:
    // The removal clip's offset from the star's position, and the picture's own pivot shift.
    static constexpr float CLIP_SHIFT_X = -11, CLIP_SHIFT_Y = -13;
    static constexpr float PICTURE_PIVOT_SHIFT = 17;

    explicit LevelElementBonus(std::shared_ptr<IModel> aModel = nullptr,
                               std::shared_ptr<IController> aController = nullptr)
        : LevelElement(std::move(aModel), std::move(aController)) {}

    void create(bool addToStage = false, platform::display::Sprite* ownContainer = nullptr) override;
};
