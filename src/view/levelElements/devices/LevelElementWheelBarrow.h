#pragma once

#include "view/levelElements/LevelElement.h"

// A small barrow wheel; its definition alone makes it what it is.
class LevelElementWheelBarrow : public LevelElement {
  public:
    explicit LevelElementWheelBarrow(std::shared_ptr<IModel> aModel = nullptr,
                                     std::shared_ptr<IController> aController = nullptr)
        : LevelElement(std::move(aModel), std::move(aController)) {}
};
