#pragma once

#include <memory>
#include <vector>

struct cpConstraint;

namespace platform::physics {

class Body;
class Space;

// The base of every joint between two bodies. A joint holds both bodies. It can be switched off (it then
// acts on nothing, neither holding the bodies nor keeping them apart) and on again, and taken out of its
// space and put back, any number of times. Putting a joint into a space needs both its bodies in that space;
// taking a body out takes its joints out with it. A joint between two bodies of which neither is dynamic
// holds nothing until one of them becomes dynamic again.
class Joint : public std::enable_shared_from_this<Joint> {
  public:
    virtual ~Joint();
    Joint(const Joint&) = delete;
    Joint& operator=(const Joint&) = delete;

    const std::shared_ptr<Body>& bodyA() const { return a_; }
    const std::shared_ptr<Body>& bodyB() const { return b_; }

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);

    // Whether the two bodies still collide (and sense each other) while the joint acts. On by default.
    bool collideBodies() const { return collideBodies_; }
    void setCollideBodies(bool collide);

    // How hard the joint pulls its bodies back when they drift out of place: the share of that error left
    // after a second. The engine's default leaves almost none (it corrects a tenth every 1/60 s); a softer
    // joint drifts a little further before it is back, but pushes less of the correction into the bodies'
    // velocities, so a taut chain of light bodies under a heavy one stops trembling. Refused (with a log
    // line) outside 0 to 1.
    double errorKeptPerSecond() const { return errorKept_; }
    bool setErrorKeptPerSecond(double kept);

    Space* space() const { return space_; }

  protected:
    Joint(std::shared_ptr<Body> a, std::shared_ptr<Body> b);
    // Takes ownership of an engine constraint between the two bodies.
    void adopt(cpConstraint* constraint);
    // Logs and returns false unless both bodies exist and differ.
    static bool bodiesUsable(const std::shared_ptr<Body>& a, const std::shared_ptr<Body>& b,
                             const char* kind);

  private:
    friend class Space;
    friend class Body;

    // Puts the engine constraints into the engine's space, or takes them out, as the joint's state says.
    void sync();
    bool shouldAct() const;

    std::shared_ptr<Body> a_;
    std::shared_ptr<Body> b_;
    std::vector<cpConstraint*> constraints_;
    Space* space_ = nullptr;
    bool enabled_ = true;
    bool collideBodies_ = true;
    double errorKept_ = 1;  // the engine's default once a constraint is adopted
    bool errorKeptSet_ = false;
    bool acting_ = false;
};

}  // namespace platform::physics
