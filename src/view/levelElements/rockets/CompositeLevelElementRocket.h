#pragma once

#include <memory>

#include "view/levelElements/LevelElement.h"

// A rocket built of parts (body and fins) that carries the fire rocket's behaviour. No level or template
// uses it: its touch action is its own (the parts do not take it) and, having no body of its own, it is
// never lit by a touch.
class CompositeLevelElementRocket : public LevelElement {
  public:
    explicit CompositeLevelElementRocket(std::shared_ptr<IModel> aModel = nullptr,
                                         std::shared_ptr<IController> aController = nullptr);
    void create(bool addToStage = false, platform::display::Sprite* ownContainer = nullptr) override;

  private:
    bool configured_ = false;
};
