#pragma once

#include "view/levelElements/LevelElement.h"

// The upper half of the heavy barrel, a part of its composite.
class LevelElementTonnaTop : public LevelElement {
  public:
    explicit LevelElementTonnaTop(std::shared_ptr<IModel> aModel = nullptr,
                                  std::shared_ptr<IController> aController = nullptr)
        : LevelElement(std::move(aModel), std::move(aController)) {
        setIsCompositePart(true);
    }
};
