#pragma once

#include <memory>

#include "view/levelElements/LevelElement.h"

namespace platform::display {
class MovieClip;
}

// An air pipe: blows through the wind area the physics world builds beside it while its force is on. The
// first switch makes the draught's bubbles left of the mouth (shown exactly while on); the first switch on
// starts the pipe's looping sound on the channel "pipe", which the pipe never starts again nor stops (the
// level's build and end stop that channel). The body is the lower part of the picture, 20 units less high.
class LevelElementAirPipe : public LevelElement {
  public:
    explicit LevelElementAirPipe(std::shared_ptr<IModel> aModel = nullptr,
                                 std::shared_ptr<IController> aController = nullptr)
        : LevelElement(std::move(aModel), std::move(aController)) {}
    void create(bool addToStage = false, platform::display::Sprite* ownContainer = nullptr) override;
    void setIncludeForce(bool v) override;

    const std::shared_ptr<platform::display::MovieClip>& bubbles() const { return mcBubbles_; }

  private:
    std::shared_ptr<platform::display::MovieClip> mcBubbles_;
    bool bubblesMade_ = false;
    bool isSound_ = false;
};
