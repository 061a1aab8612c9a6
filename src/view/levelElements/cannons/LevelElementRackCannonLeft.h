#pragma once

#include <memory>

#include "view/levelElements/LevelElement.h"

// A cannon rack part (no cannon template uses it); touches on it reach its composite.
class LevelElementRackCannonLeft : public LevelElement {
  public:
    explicit LevelElementRackCannonLeft(std::shared_ptr<IModel> aModel = nullptr,
                                        std::shared_ptr<IController> aController = nullptr)
        : LevelElement(std::move(aModel), std::move(aController)) {
        setIsCompositePart(true);
    }
};
