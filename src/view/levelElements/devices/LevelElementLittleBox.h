#pragma once

#include "view/levelElements/LevelElement.h"

// A small box at one end of the swing's board; its definition alone makes it what it is.
class LevelElementLittleBox : public LevelElement {
  public:
    explicit LevelElementLittleBox(std::shared_ptr<IModel> aModel = nullptr,
                                   std::shared_ptr<IController> aController = nullptr)
        : LevelElement(std::move(aModel), std::move(aController)) {}
};
