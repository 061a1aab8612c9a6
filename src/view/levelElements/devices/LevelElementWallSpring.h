#pragma once

#include "view/levelElements/LevelElement.h"

// A spring on its side, a part of a composite device; it has no behaviour of its own.
class LevelElementWallSpring : public LevelElement {
  public:
    explicit LevelElementWallSpring(std::shared_ptr<IModel> aModel = nullptr,
                                    std::shared_ptr<IController> aController = nullptr)
        : LevelElement(std::move(aModel), std::move(aController)) {
        setIsCompositePart(true);
    }
};
