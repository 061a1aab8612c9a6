#pragma once

#include <limits>
#include <memory>
#include <optional>

#include "platform/physics/Vec2.h"
#include "view/levelElements/settings/AdapterLevelElement.h"

namespace platform::physics {
class Body;
}

// The fire rocket's behaviour. Standing, it looks for the element it stands on (its platform). Once its
// element's force is switched on (a touch, or made lit by a spawner) it lights: both flames, two exhaust
// emitters behind it, "AssetSound08"; from then on every tick pushes it with 2500 along the direction it
// pointed at its first thrust tick, its rotation locked.
//
// A lit rocket blows up when its nose (widthStart / 2 - 5 ahead of its body) comes within 35 of a solid
// element other than its platform at the moment an activation ("activate", "remove", another's "impulse")
// or a blast reaches it: an activation makes it explode on the next adapter step (the same tick, since
// adapters step after the physics), a blast 0.2 s after launch at the earliest. The blast is a bomb's
// ("create_explosion" with "LevelExplosionBomb" 50 ahead of the rocket, a sensor of radius 100 there);
// the rocket then hides, stands still and is removed 0.2 s later. An unlit rocket never explodes.
//
// Removal cleans the joints and child elements of the rocket before the rocket itself is destroyed.
// The platform is held as a handle: once it is gone it is never touched again.
//
// Its step replaces the base step: the adapter ends only with its element.
class AdapterLevelElementFireRocket : public AdapterLevelElement {
  public:
    static constexpr double THRUST = 2500;
    static constexpr double NOSE_RADIUS = 35;
    static constexpr double PLATFORM_RADIUS = 30;
    static constexpr int BLAST_RADIUS = 100;
    static constexpr double BLAST_AHEAD = 50;
    static constexpr double LAUNCH_DELAY = 0.2;
    static constexpr double DELETE_DELAY = 0.2;

    using AdapterLevelElement::AdapterLevelElement;

    void initSettings() override;
    void activateElement() override;
    void explosionReaction() override;

    bool started() const { return started_; }
    bool needExplode() const { return needExplode_; }
    double prepDelay() const { return prepDelay_; }
    std::shared_ptr<LevelElement> platform() const { return platform_.lock(); }
    double startRotation() const { return startRotation_; }

  protected:
    void tickTimer(double step) override;

  private:
    void getElementUnderRocket(const std::shared_ptr<LevelElement>& rocket);
    void launchRocket(const std::shared_ptr<LevelElement>& rocket);
    void thrust(const std::shared_ptr<LevelElement>& rocket);
    bool isCloseNotPlatformElement();
    void explode(const std::shared_ptr<LevelElement>& rocket);
    void removeRocket(const std::shared_ptr<LevelElement>& rocket);
    // The element a body belongs to (its picture's, else the one it was made for), or null.
    std::shared_ptr<LevelElement> elementOf(const std::shared_ptr<platform::physics::Body>& body) const;

    bool started_ = false;
    bool needExplode_ = false;
    double prepDelay_ = 0;
    double deleteDelay_ = DELETE_DELAY;
    std::shared_ptr<platform::physics::Body> mainBody_;
    std::weak_ptr<LevelElement> platform_;
    bool platformFound_ = false;
    double startRotation_ = std::numeric_limits<double>::quiet_NaN();
    std::optional<platform::physics::Vec2> posFly_;
    platform::physics::Vec2 force_;
};
