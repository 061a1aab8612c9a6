/*
 * Runs the horizontal rocket tick by tick. A touch picks the direction, resets the speed and
 * records what lies on the deck; tickTimer then orders a falling speed, looks for the edges, moves
 * the carried elements and puts the body back on its row. initSettings has to come first, since it
 * stores that row. isMoveRight_ holds the sign of the motion and speed_ only its size; turns come
 * from the edges or from update.
 */
#include "view/levelElements/settings/AdapterLevelElementRocketHorizontal.h"

#include <cmath>

#include "model/GameEvents.h"
#include "model/ILevelElementModel.h"
#include "model/PhysicsEventBodies.h"
#include "model/PhysicsWorldModel.h"
#include "platform/display/Point.h"
#include "platform/physics/Body.h"
#include "platform/physics/Space.h"
#include "utils/EffectSounds.h"
#include "view/levelElements/LevelElement.h"
#include "view/levelElements/rockets/LevelElementRocketHorizontal.h"

namespace physics = platform::physics;
using physics::Vec2;

void AdapterLevelElementRocketHorizontal::initSettings() {
    auto rocket = levelElement();
    if (!rocket || rocket->arrBodies().empty())
        return;
    body_ = rocket->arrBodies().front();
    body_->setRotationLocked(true);
    body_->setGravityEnabled(false);
    startPos_ = body_->position();
    const std::string& id = rocket->id();
    if (const auto cut = id.find('_'); cut != std::string::npos) {
        // The word ends at a second "_", so "rockHor_left_2" gives "left".
        const auto end = id.find('_', cut + 1);
        direction_ = id.substr(cut + 1, end == std::string::npos ? std::string::npos : end - cut - 1);
    }
}

std::shared_ptr<LevelElement> AdapterLevelElementRocketHorizontal::elementOf(
    const std::shared_ptr<physics::Body>& body) const {
    auto model = phWorldModel();
    if (!model || !body)
        return nullptr;
    auto le = model->graphicOf(body);
    if (!le)
        le = model->rootLeOf(body);
    return le && !le->isDead() ? le : nullptr;
}

std::vector<std::shared_ptr<LevelElement>> AdapterLevelElementRocketHorizontal::carried() const {
    std::vector<std::shared_ptr<LevelElement>> out;
    for (const auto& handle : arrBodiesUnder_)
        if (auto le = handle.lock(); le && !le->isDead())
            out.push_back(le);
    return out;
}

void AdapterLevelElementRocketHorizontal::activateElement() {
    auto rocket = levelElement();
    if (!rocket || rocket->arrBodies().empty())
        return;
    body_ = rocket->arrBodies().front();
    const auto box = body_->bounds();
    const Vec2 p = body_->position();
    if (isFirstMove_) {
        // With a width of 80 and the middle at 384, x = 200 gives 320 and starts to the right,
        // while x = 300 gives 420 and starts to the left.
        if (!direction_)
            isMoveRight_ = !(p.x + 1.5 * box.width() > STAGE_WIDTH / 2);
        else if (*direction_ == "right")
            isMoveRight_ = true;
        else
            isMoveRight_ = false;
        isFirstMove_ = false;
    }
    isMustMove_ = true;
    speed_ = START_SPEED;
    rocket->setPlayContent(true);
    // What lies on the deck rides along.
    if (auto* space = body_->space()) {
        // For a body at (100, 400) of 80 x 40 the probes are (120, 380), (140, 380) and (160,
        // 380).
        const double y = p.y - box.height() / 2;
        for (const double x : {p.x + 20, p.x + box.width() / 2, p.x + box.width() - 20}) {
            for (const auto& body : space->bodiesAt({x, y})) {
                if (body->type() != physics::BodyType::Dynamic)
                    continue;
                auto le = elementOf(body);
                if (!le || le == rocket)
                    continue;
                // An element with params of its own goes into the list unmarked, and
                // holdUnderBodiesPositions passes over it. One found at a second point keeps its
                // first mark.
                if (le->params().empty())
                    le->params()[HIT_POSITION] =
                        platform::display::Point{le->x() - rocket->x(), le->y() - rocket->y()};
                arrBodiesUnder_.push_back(le);
            }
        }
    }
    EffectSounds::play("AssetSound07");
}

void AdapterLevelElementRocketHorizontal::update(const NotificationBody& data) {
    if (data.isTrue() && delayCheck_ <= 0)
        turn();
}

void AdapterLevelElementRocketHorizontal::order(double s) {
    auto model = phWorldModel();
    if (model && body_)
        model->dispatch(GameEvents::SET_KINEMATIC_SPEED,
                        KinematicSpeedRequest{body_, isMoveRight_ ? s : -s, 0});
    if (auto rocket = levelElement())
        rocket->useAdditionalElements(RocketFlames{isMoveRight_, false});
    // Each order, the final 0 included, restarts the wait before the flames go out.
    delayFire_ = FIRE_TIME;
}

void AdapterLevelElementRocketHorizontal::tickTimer(double step) {
    AdapterLevelElement::tickTimer(step);
    auto rocket = levelElement();
    if (isDestroyed() || !rocket || !body_)
        return;
    // 1. Motion.
    if (isMustMove_) {
        // From 300 this gives 100 orders down to 3; the next tick sends the 0 that ends the run.
        if (speed_ > 0) {
            order(speed_);
            speed_ += BRAKING;
        } else {
            isMustMove_ = false;
            order(0);
        }
    } else if (const Vec2 v = body_->velocity(); v.x != 0) {
        body_->setVelocity({0, v.y});
    }
    // 2. Edges and carrying.
    if (delayCheck_ <= 0) {
        setDirection();
        // The 68th order of a run is 99, so from about there the carried elements are let go.
        if (body_->velocity().length() < CARRY_SPEED)
            clearHoldedBodies();
        else
            holdUnderBodiesPositions();
    } else {
        delayCheck_ -= step;
    }
    // 3. Flames.
    if (delayFire_ <= 0) {
        rocket->useAdditionalElements(RocketFlames{false, true});
        rocket->setFrame(0);
        rocket->setPlayContent(false);
    } else {
        delayFire_ -= step;
    }
    // 4. The rail.
    if (const Vec2 p = body_->position(); p.y != startPos_.y) {
        body_->setPosition({p.x, startPos_.y});
        body_->setVelocity({body_->velocity().x, 0});
    }
}

void AdapterLevelElementRocketHorizontal::setDirection() {
    const double x = body_->position().x;
    // The body's x is its left side: 80 wide, it turns at x = 0 and at x = 688.
    if (x <= 0 || x + body_->bounds().width() >= STAGE_WIDTH)
        turn();
}

void AdapterLevelElementRocketHorizontal::turn() {
    isMoveRight_ = !isMoveRight_;
    if (auto rocket = levelElement())
        rocket->useAdditionalElements(RocketFlames{false, true});
    // speed_ itself stays as it is, so while a run lasts the next tick orders the full speed in
    // the new direction.
    order(speed_ / 8);
    // Without the pause the next tick could still find the body at the edge and turn it back
    // again.
    delayCheck_ = TURN_PAUSE;
    clearHoldedBodies();
}

void AdapterLevelElementRocketHorizontal::holdUnderBodiesPositions() {
    auto rocket = levelElement();
    if (!rocket || !body_)
        return;
    const double vx = body_->velocity().x;
    for (const auto& handle : arrBodiesUnder_) {
        auto le = handle.lock();
        if (!le || le->isDead() || !le->params().count(HIT_POSITION) || le->arrBodies().empty())
            continue;
        const auto& body = le->arrBodies().front();
        // At a rocket speed of 200 the element is given 220; its own y velocity stays, so it can
        // still fall.
        body->setVelocity({CARRY_FACTOR * vx, body->velocity().y});
        auto* space = body->space();
        if (!space)
            continue;
        const auto box = body->bounds();
        // The search reaches one body width around the element's centre. Another carried element
        // can count as an obstacle too; kinematic bodies, the rocket and elements with a nonzero
        // across() do not.
        const Vec2 at = body->position() + Vec2{box.width() / 2, box.height() / 2};
        for (const auto& other : space->bodiesNear(at, box.width())) {
            if (other->type() == physics::BodyType::Kinematic)
                continue;
            auto near = elementOf(other);
            if (!near || near == le || near == rocket)
                continue;
            auto record = near->elementModel();
            if (record && record->across() != 0)
                continue;
            // The entry stays in the list, but without the mark the check above skips it on later
            // ticks.
            le->params().erase(HIT_POSITION);
            break;
        }
    }
}

void AdapterLevelElementRocketHorizontal::clearHoldedBodies() {
    for (const auto& handle : arrBodiesUnder_)
        if (auto le = handle.lock(); le && !le->isDead())
            le->params().erase(HIT_POSITION);
    arrBodiesUnder_.clear();
}
