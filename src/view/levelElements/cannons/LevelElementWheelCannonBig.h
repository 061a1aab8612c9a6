#pragma once

#include <memory>

#include "view/levelElements/LevelElement.h"

// A cannon's big wheel: its definition gives it all it has. It is no composite part, so touching it
// reaches nothing.
class LevelElementWheelCannonBig : public LevelElement {
  public:
    explicit LevelElementWheelCannonBig(std::shared_ptr<IModel> aModel = nullptr,
                                        std::shared_ptr<IController> aController = nullptr)
        : LevelElement(std::move(aModel), std::move(aController)) {}
};
