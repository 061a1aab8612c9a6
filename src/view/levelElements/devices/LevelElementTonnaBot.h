#pragma once

#include "view/levelElements/LevelElement.h"

// The lower half of the heavy barrel, a part of its composite.
class LevelElementTonnaBot : public LevelElement {
  public:
    explicit LevelElementTonnaBot(std::shared_ptr<IModel> aModel = nullptr,
                                  std::shared_ptr<IController> aController = nullptr)
        : LevelElement(std::move(aModel), std::move(aController)) {
        setIsCompositePart(true);
    }
};
