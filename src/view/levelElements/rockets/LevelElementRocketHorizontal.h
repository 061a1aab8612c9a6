#pragma once

#include <memory>

#include "view/levelElements/LevelElement.h"

namespace platform::display {
class MovieClip;
}

// What the horizontal rocket's useAdditionalElements takes: `off` hides and stops both flames; else the
// rear flame of the direction (`isRight`: the left one) shows and plays, the other keeps its state.
struct RocketFlames {
    bool isRight = false;
    bool off = false;
};

// The horizontal rocket: a platform on a rail that a touch sends sliding along its row
// (AdapterLevelElementRocketHorizontal). Its body is 80 narrower and 10 lower than its picture, whose pivot
// lies 40 further right; a flame at each end sits behind the picture, hidden until the rocket runs.
class LevelElementRocketHorizontal : public LevelElement {
  public:
    explicit LevelElementRocketHorizontal(std::shared_ptr<IModel> aModel = nullptr,
                                          std::shared_ptr<IController> aController = nullptr);

    void create(bool addToStage = false, platform::display::Sprite* ownContainer = nullptr) override;
    void addAdditionalElements() override;
    // Takes a RocketFlames; any other value changes nothing.
    void useAdditionalElements(const NotificationBody& params = {}) override;
    void destroy(bool removeFromStage = false) override;

    // The rear flame when moving right (at the left end) and when moving left.
    const std::shared_ptr<platform::display::MovieClip>& mcFire1() const { return mcFire1_; }
    const std::shared_ptr<platform::display::MovieClip>& mcFire2() const { return mcFire2_; }

  private:
    std::shared_ptr<platform::display::MovieClip> mcFire1_;
    std::shared_ptr<platform::display::MovieClip> mcFire2_;
    bool configured_ = false;
};
