#pragma once

#include <memory>
#include <string>

#include "platform/physics/Vec2.h"
#include "view/levelElements/settings/AdapterLevelElement.h"

namespace platform::physics {
class Body;
class Joint;
}  // namespace platform::physics

// The behaviours of the composite devices. Each joins its parts once they all have bodies
// (installationCompositeElement): stiff pivot joints between the parts' main bodies, each put into the
// space and listed with the world's joints. A part a template lacks is logged and the joints that need it
// are not made.
class AdapterCompositeJoining : public AdapterLevelElement {
  public:
    using AdapterLevelElement::AdapterLevelElement;

  protected:
    // The first part whose instance name (or class name) holds the text, or null (logged).
    std::shared_ptr<LevelElement> partById(const std::string& role) const;
    std::shared_ptr<LevelElement> partByClassName(const std::string& text) const;
    static std::shared_ptr<platform::physics::Body> bodyOf(const std::shared_ptr<LevelElement>& part);
    // Puts the joint into the space and the world's joint list.
    void install(const std::shared_ptr<platform::physics::Joint>& joint) const;
    void missing(const std::string& role) const;
};

// The simple barrow: the wheels pinned under the ends of the board ("board" also finds "board_double").
// The joints are filed with both parts they join, so removing either frees the other.
class AdapterCompositeBarrow : public AdapterCompositeJoining {
  public:
    using AdapterCompositeJoining::AdapterCompositeJoining;
    void installationCompositeElement() override;

  protected:
    // Pins b1 at a1 to b2 at a2 (local points), filed with both parts.
    void createJoint(const std::shared_ptr<LevelElement>& p1, const std::shared_ptr<LevelElement>& p2,
                     platform::physics::Vec2 a1, platform::physics::Vec2 a2,
                     bool ignoreCollisions = true) const;
    void pinWheels(const std::shared_ptr<LevelElement>& board) const;
};

// The barrow with two green triangles on its board. The first tick that finds the board gone (removed by
// whatever cause) removes both triangles still standing, through their own behaviour; once only.
class AdapterCompositeBarrowTr : public AdapterCompositeBarrow {
  public:
    using AdapterCompositeBarrow::AdapterCompositeBarrow;
    void installationCompositeElement() override;
    bool removedElements() const { return removedElements_; }

  protected:
    void tickTimer(double step) override;

  private:
    std::weak_ptr<LevelElement> board_, trLeft_, trRight_;
    bool hasBoard_ = false;
    bool removedElements_ = false;
};

// The seesaw: the board turns about a point near the top of its fulcrum; each small box is pinned near an
// end of the board and keeps the angle it has to the board when the seesaw is built (a locked relative
// angle). The joints are filed with the root.
class AdapterCompositeSwing : public AdapterCompositeJoining {
  public:
    using AdapterCompositeJoining::AdapterCompositeJoining;
    void installationCompositeElement() override;

  private:
    void createJoint(const std::shared_ptr<LevelElement>& p1, const std::shared_ptr<LevelElement>& p2,
                     double xOff, double yOff, bool withAngle) const;
};

// The heavy barrel: its main body weighs 1.4 times what its shape and material give, once.
class AdapterCompositeTonna : public AdapterLevelElement {
  public:
    static constexpr double MASS_FACTOR = 1.4;
    using AdapterLevelElement::AdapterLevelElement;
    void initSettings() override;

  private:
    bool done_ = false;
};
