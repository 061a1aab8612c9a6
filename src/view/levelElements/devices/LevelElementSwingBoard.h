#pragma once

#include "view/levelElements/LevelElement.h"

// The swing's board, a part of its composite: its activations and blasts also reach the swing.
class LevelElementSwingBoard : public LevelElement {
  public:
    explicit LevelElementSwingBoard(std::shared_ptr<IModel> aModel = nullptr,
                                    std::shared_ptr<IController> aController = nullptr)
        : LevelElement(std::move(aModel), std::move(aController)) {
        setIsCompositePart(true);
    }
};
