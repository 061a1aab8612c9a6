#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/physics/Vec2.h"
#include "view/levelElements/settings/AdapterLevelElement.h"

namespace platform::physics {
class Body;
}

// The horizontal rocket's behaviour: a touch starts a run along the rocket's row at 300 units per second,
// 3 slower every tick until it stops (orders 300, 297, ..., 3, then 0). The rocket's body stays on its
// row (its y is put back every tick), cannot turn and has no gravity of its own.
//
// - Direction: the instance name "rockHor_right" starts it to the right, "rockHor_left" or any other word
//   after the "_" to the left; a name without "_" starts it to the left when its body's x plus 1.5 times
//   its width lies beyond the middle of the design width, else to the right. Later runs keep the current
//   direction.
// - Turns: at the design width's edges (x at or below 0, or its right side at or beyond 768) and on its
//   "simple" collision reaction it reverses, moves on at an eighth of its speed and checks nothing for
//   0.25 s; every carried element is dropped.
// - Carrying: a touch picks up the moving elements lying on it (under three points half its height above
//   its body) whose params are empty, marking them with "hitPosition"; while the rocket moves at 100 or
//   more they slide along at 1.1 times its speed, each dropped when it comes within its own width of
//   another solid element. Dropping clears only the mark. Carried elements are held as handles: one that
//   is gone is skipped.
// - Flames: the rear flame of the direction burns while speed orders are given; 0.5 s after the last one
//   both go out and the picture stops on frame 0.
class AdapterLevelElementRocketHorizontal : public AdapterLevelElement {
  public:
    static constexpr double START_SPEED = 300;
    static constexpr double BRAKING = -3;
    static constexpr double CARRY_SPEED = 100;
    static constexpr double CARRY_FACTOR = 1.1;
    static constexpr double TURN_PAUSE = 0.25;
    static constexpr double FIRE_TIME = 0.5;
    // The stage the rocket runs on: the design width, from 0.
    static constexpr double STAGE_WIDTH = 768;
    static constexpr const char* HIT_POSITION = "hitPosition";

    using AdapterLevelElement::AdapterLevelElement;

    void initSettings() override;
    void activateElement() override;
    // A "simple" collision (data true) turns the rocket back unless it has just turned.
    void update(const NotificationBody& data = {}) override;

    bool isMoveRight() const { return isMoveRight_; }
    bool isMustMove() const { return isMustMove_; }
    double speed() const { return speed_; }
    // The carried elements still alive, in pick-up order (an element once per point it covered).
    std::vector<std::shared_ptr<LevelElement>> carried() const;

  protected:
    void tickTimer(double step) override;

  private:
    void order(double s);
    void setDirection();
    void turn();
    void holdUnderBodiesPositions();
    void clearHoldedBodies();
    std::shared_ptr<LevelElement> elementOf(const std::shared_ptr<platform::physics::Body>& body) const;

    double speed_ = START_SPEED;
    bool isMoveRight_ = false;
    bool isMustMove_ = false;
    bool isFirstMove_ = true;
    std::optional<std::string> direction_;
    double delayCheck_ = 0;
    double delayFire_ = FIRE_TIME;
    std::shared_ptr<platform::physics::Body> body_;
    platform::physics::Vec2 startPos_;
    std::vector<std::weak_ptr<LevelElement>> arrBodiesUnder_;
};
