#pragma once

#include <memory>

#include "view/levelElements/LevelElement.h"

// A cannon rack part (no cannon template uses it); touches on it reach its composite.
class LevelElementRackCannonRight : public LevelElement {
  public:
    explicit LevelElementRackCannonRight(std::shared_ptr<IModel> aModel = nullptr,
                                         std::shared_ptr<IController> aController = nullptr)
        : LevelElement(std::move(aModel), std::move(aController)) {
        setIsCompositePart(true);
    }
};
