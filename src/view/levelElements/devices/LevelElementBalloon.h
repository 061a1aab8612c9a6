#pragma once

#include "view/levelElements/LevelElement.h"

// A balloon: pulls its body upwards on every tick and bursts when tapped or activated by a contact. Its
// body is 5 units lower than its picture; the picture turns about the middle of the round part.
class LevelElementBalloon : public LevelElement {
  public:
    explicit LevelElementBalloon(std::shared_ptr<IModel> aModel = nullptr,
                                 std::shared_ptr<IController> aController = nullptr);
    void create(bool addToStage = false, platform::display::Sprite* ownContainer = nullptr) override;
};
