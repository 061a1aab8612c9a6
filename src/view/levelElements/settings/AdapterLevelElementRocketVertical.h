#pragma once

#include <limits>
#include <memory>

#include "view/levelElements/settings/AdapterLevelElement.h"

namespace platform::physics {
class Body;
}

// The vertical rocket's behaviour: every touch kicks its body straight up with 10000, locks its rotation,
// lights its flames for 0.5 s and plays "AssetSound07"; nothing limits the number of kicks. Whenever its
// body has drifted from its x at the last touch, its horizontal velocity is held at 0 (it is not moved
// back). It falls under gravity between kicks.
class AdapterLevelElementRocketVertical : public AdapterLevelElement {
  public:
    static constexpr double KICK = 10000;
    static constexpr double FIRE_TIME = 0.5;

    using AdapterLevelElement::AdapterLevelElement;

    void activateElement() override;

    // Time left until the flames go out; NaN before the first touch.
    double delay() const { return delay_; }

  protected:
    void tickTimer(double step) override;

  private:
    double delay_ = std::numeric_limits<double>::quiet_NaN();
    double startX_ = 0;
    std::shared_ptr<platform::physics::Body> body_;
};
