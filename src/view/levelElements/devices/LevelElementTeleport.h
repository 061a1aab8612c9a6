#pragma once

#include "view/levelElements/LevelElement.h"

// A portal: an element whose body enters it comes out beside the teleport numbered one higher (the
// instance name "teleport_<n>_<direction>" gives the number and the way travellers leave it). The body is
// 60 by 80 whatever the layout's size; the picture loops and takes no touches.
class LevelElementTeleport : public LevelElement {
  public:
    explicit LevelElementTeleport(std::shared_ptr<IModel> aModel = nullptr,
                                  std::shared_ptr<IController> aController = nullptr)
        : LevelElement(std::move(aModel), std::move(aController)) {}
    void create(bool addToStage = false, platform::display::Sprite* ownContainer = nullptr) override;
};
