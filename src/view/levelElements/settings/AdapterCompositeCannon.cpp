/*
 * Pins a cannon's wheels to its trunk, then turns each touch into a delayed shot.
 * installationCompositeElement() must run first: it fills trunkBody_, and activateElement() does
 * nothing while that is null. Activation loads the countdown in prepDelay_, tickTimer() runs it
 * down and calls fire(), and fire() clears the activated flag so that the cannon can be lit again.
 */
#include "view/levelElements/settings/AdapterCompositeCannon.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "controller/ApplicationFacade.h"
#include "model/GameEvents.h"
#include "model/NotificationBodies.h"
#include "model/PhysicsWorldModel.h"
#include "platform/physics/Body.h"
#include "platform/physics/PivotJoint.h"
#include "tavril/VelmoraGameFramework.h"
#include "utils/EffectSounds.h"
#include "view/levelElements/LevelElement.h"

namespace physics = platform::physics;

AdapterCompositeCannon::AdapterCompositeCannon(const std::shared_ptr<LevelElement>& levelElement,
                                               bool isRightSide)
    : AdapterLevelElement(levelElement), isRightSide_(isRightSide) {}

void AdapterCompositeCannon::installationCompositeElement() {
    auto cannon = levelElement();
    auto model = phWorldModel();
    if (!cannon || !model)
        return;
    auto part = [&cannon](const char* role) {
        return std::dynamic_pointer_cast<LevelElement>(cannon->getChildById(role));
    };
    // Null for a missing part as well as for one without bodies, so assembled() catches both
    // cases.
    auto firstBody = [](const std::shared_ptr<LevelElement>& le) {
        return le && !le->arrBodies().empty() ? le->arrBodies().front() : nullptr;
    };
    auto trunk = part("trunk"), wheelLeft = part("wheelLeft"), wheelRight = part("wheelRight");
    trunk_ = trunk;
    wheelLeft_ = wheelLeft;
    wheelRight_ = wheelRight;
    trunkBody_ = firstBody(trunk);
    wheelSmallBody_ = firstBody(wheelLeft);
    wheelBigBody_ = firstBody(wheelRight);
    if (!assembled()) {
        VelmoraGameFramework::instance().log(
            {"Error. AdapterCompositeCannon: '" + cannon->id() +
             "' needs the parts 'trunk', 'wheelLeft' and 'wheelRight' with bodies; the cannon does nothing"});
        // Even when only a wheel is missing, dropping the trunk body keeps assembled() false and
        // makes activateElement() return early.
        trunkBody_.reset();
        return;
    }
    const double leftX = isRightSide_ ? RIGHT_LEFT_WHEEL_X : LEFT_LEFT_WHEEL_X;
    const double rightX = isRightSide_ ? RIGHT_RIGHT_WHEEL_X : LEFT_RIGHT_WHEEL_X;
    for (const auto& [wheel, x] : {std::pair{wheelSmallBody_, leftX}, std::pair{wheelBigBody_, rightX}}) {
        // On a right-facing cannon the left wheel's origin is held at (-63, 78) on the trunk and
        // the right wheel's at (38, 78).
        auto joint = physics::PivotJoint::create(wheel, trunkBody_, {0, 0}, {x, WHEEL_Y});
        if (!joint)
            continue;
        joint->setCollideBodies(false);
        // The event, the world's list and the parts all share this one joint.
        std::shared_ptr<physics::Joint> handle = joint;
        model->dispatch(GameEvents::ADD_PHYSIC_OBJECT_TO_SPACE, handle);
        model->vecPhConstraint().push_back(handle);
        cannon->addConstraintToCompositeChildren(handle);
    }
}

void AdapterCompositeCannon::activateElement() {
    auto cannon = levelElement();
    if (activated() || !cannon || !trunkBody_)
        return;
    prepDelay_ = DEF_TIME;
    cannon->useAdditionalElements();
    setActivated(true);
    EffectSounds::play("AssetSound555");
}

void AdapterCompositeCannon::tickTimer(double step) {
    AdapterLevelElement::tickTimer(step);
    auto cannon = levelElement();
    if (isDestroyed() || !cannon || !activated())
        return;
    // The delay is tested before it is reduced, so the shot comes one tick after it runs out: with
    // steps of 0.5, two ticks take it from 1 to 0 and the third fires.
    if (prepDelay_ <= 0)
        fire(cannon);
    else
        prepDelay_ -= step;
}

void AdapterCompositeCannon::fire(const std::shared_ptr<LevelElement>& cannon) {
    // Cleared ahead of the checks below, so a cannon whose trunk has died still leaves the lit
    // state.
    setActivated(false);
    cannon->useAdditionalElements();
    auto trunk = trunk_.lock();
    auto model = phWorldModel();
    // The trunk element is held weakly and may be gone although its body is still held here.
    if (!trunk || trunk->isDead() || !model)
        return;
    model->createCannonShoot(trunkBody_, isRightSide_);
    prepDelay_ = DEF_TIME;
    EffectSounds::play("AssetSound19");
    // The shot clip at the muzzle.
    const double tx = trunk->x(), ty = trunk->y(), tw = trunk->width(), r = trunk->rotation();
    // For a level trunk (c = 1, s = 0) with tx = 200 and tw = 100, the clip's x is 290 facing
    // right and 105 facing left, and its y is ty - 25 in both cases.
    const double c = std::cos(r), s = std::sin(r);
    AnimationRequest request;
    request.levelElement = cannon;
    if (isRightSide_) {
        request.pCoords = platform::display::Point{static_cast<float>(tx + tw / 2 + 10 * c + 30),
                                                   static_cast<float>(ty + tw * s - 25)};
        request.scaleX = 1;
    } else {
        request.pCoords = platform::display::Point{static_cast<float>(tx - tw / 2 - 10 * c - 35),
                                                   static_cast<float>(ty - 40 * s - 25)};
        request.scaleX = -1;
    }
    appFacade.sendNotification("create_animation", request);
}
