#pragma once

#include <memory>

#include "view/levelElements/LevelElement.h"

// The barrel of a cannon with its muzzle to the right, a part of the cannon composite: touches on it reach
// the cannon. Its body is 6 narrower and 30 lower than its picture, which is shifted by its pivot so that the
// barrel and carriage lie on the body.
class LevelElementTrunkCannonRight : public LevelElement {
  public:
    explicit LevelElementTrunkCannonRight(std::shared_ptr<IModel> aModel = nullptr,
                                          std::shared_ptr<IController> aController = nullptr);
    void create(bool addToStage = false, platform::display::Sprite* ownContainer = nullptr) override;

  private:
    bool configured_ = false;
};
