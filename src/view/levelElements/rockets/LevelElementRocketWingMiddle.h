#pragma once

#include <memory>

#include "view/levelElements/LevelElement.h"

// A fin of the composite rocket; no behaviour of its own (no level uses the composite rocket).
class LevelElementRocketWingMiddle : public LevelElement {
  public:
    explicit LevelElementRocketWingMiddle(std::shared_ptr<IModel> aModel = nullptr,
                                          std::shared_ptr<IController> aController = nullptr)
        : LevelElement(std::move(aModel), std::move(aController)) {
        setIsCompositePart(true);
    }
};
