#pragma once

#include <memory>

#include "view/levelElements/composite/CompositeLevelElement.h"

// A rocket built of parts (body and fins) that carries the fire rocket's behaviour. No level or template
// uses it: its touch action is set before it has parts, so the parts keep their own, and, having no body
// of its own, it is never lit by a touch.
class CompositeLevelElementRocket final : public CompositeLevelElement {
  public:
    explicit CompositeLevelElementRocket(std::shared_ptr<IModel> aModel = nullptr,
                                         std::shared_ptr<IController> aController = nullptr);
    void create(bool addToStage = false, platform::display::Sprite* ownContainer = nullptr) override;

  private:
    bool configured_ = false;
};
