#pragma once

#include <memory>

#include "view/levelElements/LevelElement.h"

// Three sticks of dynamite tied together: no touch action and a still picture. A blast or a reaction of
// its definition lights it; then it burns and blows as a bomb does (AdapterLevelElementBomb).
class LevelElementSimpleExplosive : public LevelElement {
  public:
    explicit LevelElementSimpleExplosive(std::shared_ptr<IModel> aModel = nullptr,
                                         std::shared_ptr<IController> aController = nullptr)
        : LevelElement(std::move(aModel), std::move(aController)) {}

    void create(bool addToStage = false, platform::display::Sprite* ownContainer = nullptr) override;
};
