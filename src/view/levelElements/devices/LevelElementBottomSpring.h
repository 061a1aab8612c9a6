#pragma once

#include "view/levelElements/LevelElement.h"

// An upright spring, a part of a composite device; it has no behaviour of its own.
class LevelElementBottomSpring : public LevelElement {
  public:
    explicit LevelElementBottomSpring(std::shared_ptr<IModel> aModel = nullptr,
                                      std::shared_ptr<IController> aController = nullptr)
        : LevelElement(std::move(aModel), std::move(aController)) {
        setIsCompositePart(true);
    }
};
