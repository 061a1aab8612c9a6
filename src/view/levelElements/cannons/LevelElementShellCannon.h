#pragma once

#include <memory>

#include "view/levelElements/LevelElement.h"

// The cannon's shell: an iron ball that behaves as a bomb (AdapterLevelElementBomb; what its definition's
// reactions and blasts do to it sets it off). It cannot be touched. A teleport whose exit faces right puts
// it out close beside the exit.
class LevelElementShellCannon : public LevelElement {
  public:
    explicit LevelElementShellCannon(std::shared_ptr<IModel> aModel = nullptr,
                                     std::shared_ptr<IController> aController = nullptr)
        : LevelElement(std::move(aModel), std::move(aController)) {}
    void create(bool addToStage = false, platform::display::Sprite* ownContainer = nullptr) override;

  private:
    bool configured_ = false;
};
