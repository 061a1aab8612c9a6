#pragma once

#include <limits>
#include <memory>

#include "view/levelElements/settings/AdapterLevelElement.h"

namespace platform::physics {
class Body;
}

// A cannon's behaviour (right- or left-facing, read from its composite when the adapter is made). Once
// its parts have bodies it pins both wheels to the trunk with stiff pivot joints (the wheel's origin to a
// point of the trunk; the pairs do not collide), listed with the world and on every part, so that removing
// any part frees all of them. A touch on the trunk lights the fuse ("AssetSound555") unless it burns
// already; one second later the cannon fires: the trunk recoils, a shell leaves the muzzle along the
// barrel, "AssetSound19" plays and the shot clip shows at the muzzle (mirrored for a left cannon). It
// fires as often as it is touched; blasts do not fire it.
//
// A cannon without its trunk or a wheel (or one of them without a body) is logged when it is assembled
// and then does nothing.
class AdapterCompositeCannon : public AdapterLevelElement {
  public:
    static constexpr double DEF_TIME = 1;
    // The wheels' anchors on the trunk, in the trunk body's own coordinates: each wheel is pinned on its
    // own side, where its template puts it, so that assembling the cannon moves no wheel.
    static constexpr double RIGHT_LEFT_WHEEL_X = -63, RIGHT_RIGHT_WHEEL_X = 38;
    static constexpr double LEFT_LEFT_WHEEL_X = -45, LEFT_RIGHT_WHEEL_X = 60;
    static constexpr double WHEEL_Y = 78;

    AdapterCompositeCannon(const std::shared_ptr<LevelElement>& levelElement, bool isRightSide);

    void installationCompositeElement() override;
    void activateElement() override;

    bool isRightSide() const { return isRightSide_; }
    double prepDelay() const { return prepDelay_; }
    // Whether the three parts were found with their bodies.
    bool assembled() const { return trunkBody_ && wheelSmallBody_ && wheelBigBody_; }

  protected:
    void tickTimer(double step) override;

  private:
    void fire(const std::shared_ptr<LevelElement>& cannon);

    double prepDelay_ = std::numeric_limits<double>::quiet_NaN();
    bool isRightSide_;
    std::weak_ptr<LevelElement> trunk_, wheelLeft_, wheelRight_;
    std::shared_ptr<platform::physics::Body> trunkBody_, wheelSmallBody_, wheelBigBody_;
};
