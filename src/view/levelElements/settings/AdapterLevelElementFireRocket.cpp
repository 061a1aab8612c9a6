/*
 * Drives a rocket from standing to removal inside one tick function whose stages are switched by
 * flags. Each tick looks for the platform, launches, pushes, counts down a pending explosion and
 * counts down the removal, in that order, so one tick can pass through several stages. Activations
 * and blasts only set needExplode_; the explosion itself happens in the tick. initSettings has to
 * find the main body first, since the platform search, the thrust and the nose test do nothing
 * without it.
 */
#include "view/levelElements/settings/AdapterLevelElementFireRocket.h"

#include <cmath>

#include "controller/ApplicationFacade.h"
#include "model/GameEvents.h"
#include "model/ILevelElementModel.h"
#include "model/NotificationBodies.h"
#include "model/PhysicsEventBodies.h"
#include "model/PhysicsWorldModel.h"
#include "platform/physics/Body.h"
#include "platform/physics/Joint.h"
#include "platform/physics/Space.h"
#include "utils/EffectSounds.h"
#include "utils/XMLassets.h"
#include "view/levelElements/LevelElement.h"

namespace physics = platform::physics;
using physics::Vec2;

namespace {

int acrossOf(const std::shared_ptr<LevelElement>& le) {
    auto record = le->elementModel();
    return record ? record->across() : 0;
}

}  // namespace

void AdapterLevelElementFireRocket::initSettings() {
    if (auto rocket = levelElement(); rocket && !rocket->arrBodies().empty())
        mainBody_ = rocket->arrBodies().front();
}

std::shared_ptr<LevelElement> AdapterLevelElementFireRocket::elementOf(
    const std::shared_ptr<physics::Body>& body) const {
    auto model = phWorldModel();
    if (!model || !body)
        return nullptr;
    auto le = model->graphicOf(body);
    // The body's picture decides first; the element the body was made for is asked only when there
    // is no picture. A dead element counts as none, so callers never get one.
    if (!le)
        le = model->rootLeOf(body);
    return le && !le->isDead() ? le : nullptr;
}

void AdapterLevelElementFireRocket::tickTimer(double step) {
    auto rocket = levelElement();
    if (!rocket)
        return;
    // The search comes before the launch because it gives up once started_ is set: a rocket lit on
    // its first tick still gets one look for its platform.
    if (!platformFound_)
        getElementUnderRocket(rocket);
    if (!started_ && rocket->includeForce()) {
        launchRocket(rocket);
        started_ = true;
    }
    if (activated() && !rocket->hasExploded())
        thrust(rocket);
    if (needExplode_) {
        // The countdown runs only while an explosion is pending, so a blast's delay starts at the
        // blast and not at the launch. With steps of 0.08 it goes 0.2, 0.12, 0.04, -0.04, and the
        // fourth tick explodes.
        if (prepDelay_ <= 0 && !rocket->hasExploded())
            explode(rocket);
        else
            prepDelay_ -= step;
    }
    // The tick that explodes already comes through here and takes its step off the removal delay.
    if (rocket->hasExploded()) {
        if (deleteDelay_ <= 0)
            removeRocket(rocket);
        else
            deleteDelay_ -= step;
    }
}

void AdapterLevelElementFireRocket::getElementUnderRocket(const std::shared_ptr<LevelElement>& rocket) {
    if (!mainBody_ || !mainBody_->space() || started_)
        return;
    const auto box = mainBody_->bounds();
    // The search centre lies half the bounding box right of and below the body's position: a body
    // at (300, 200) with an 80 by 40 box is searched around (340, 220).
    const Vec2 at = mainBody_->position() + Vec2{box.width() / 2, box.height() / 2};
    for (const auto& body : mainBody_->space()->bodiesNear(at, PLATFORM_RADIUS)) {
        auto le = elementOf(body);
        if (!le || le == rocket)
            continue;
        // y grows downwards, so an element level with the rocket or higher is no platform, unless
        // its across value is other than 0.
        if (le->y() <= rocket->y() && acrossOf(le) == 0)
            continue;
        platform_ = le;
        platformFound_ = true;
        return;
    }
}

void AdapterLevelElementFireRocket::launchRocket(const std::shared_ptr<LevelElement>& rocket) {
    prepDelay_ = LAUNCH_DELAY;
    rocket->useAdditionalElements();
    setActivated(true);
    const float back = -(rocket->height() / 2 + 10);
    for (const float side : {-42.0f, 45.0f}) {
        ParticleRequest request;
        request.l = rocket;
        request.pos = {back, side};
        request.pid = XMLassets::PARTICLE_ROCKET;
        appFacade.sendNotification("create_particle", request);
    }
    EffectSounds::play("AssetSound08");
}

void AdapterLevelElementFireRocket::thrust(const std::shared_ptr<LevelElement>& rocket) {
    auto model = phWorldModel();
    if (!mainBody_ || !model)
        return;
    // NaN marks the first thrust tick. The angle is read once and the rotation locked, so the push
    // keeps its direction: angle 0 gives a force of (2500, 0).
    if (std::isnan(startRotation_)) {
        startRotation_ = mainBody_->angle();
        mainBody_->setRotationLocked(true);
    }
    force_ = Vec2{THRUST * std::cos(startRotation_), THRUST * std::sin(startRotation_)};
    // Taken once as well: each later request carries this same point, not the rocket's current
    // position.
    if (!posFly_)
        posFly_ = Vec2{rocket->x(), rocket->y()};
    model->dispatch(GameEvents::APPLY_FORCE_FLY, FlyForceRequest{mainBody_, force_, posFly_});
}

bool AdapterLevelElementFireRocket::isCloseNotPlatformElement() {
    auto rocket = levelElement();
    if (!rocket || !mainBody_ || !mainBody_->space())
        return false;
    // A starting width of 110 puts the nose 50 ahead of the body along the rocket's rotation.
    const double d = rocket->widthStart() / 2 - 5;
    const double r = rocket->rotation();
    const Vec2 nose = mainBody_->position() + Vec2{d * std::cos(r), d * std::sin(r)};
    auto platform = platform_.lock();
    for (const auto& body : mainBody_->space()->bodiesNear(nose, NOSE_RADIUS)) {
        auto le = elementOf(body);
        if (!le || le == rocket || acrossOf(le) == 1)
            continue;
        // If the platform is gone the handle gives null, and any remaining solid element counts as
        // an obstacle.
        if (le != platform)
            return true;
    }
    return false;
}

void AdapterLevelElementFireRocket::activateElement() {
    if (!started_)
        return;
    // The delay stays 0 even when the nose test fails, so a later blast that passes it explodes
    // the rocket without waiting.
    prepDelay_ = 0;
    explosionReaction();
}

void AdapterLevelElementFireRocket::explosionReaction() {
    if (started_ && isCloseNotPlatformElement())
        needExplode_ = true;
}

void AdapterLevelElementFireRocket::explode(const std::shared_ptr<LevelElement>& rocket) {
    const double r = rocket->rotation();
    const Vec2 p{rocket->x() + BLAST_AHEAD * std::cos(r), rocket->y() + BLAST_AHEAD * std::sin(r)};
    auto request = ExplosionRequest::of("LevelExplosionBomb", rocket);
    request.p = platform::display::Point{static_cast<float>(p.x), static_cast<float>(p.y)};
    appFacade.sendNotification("create_explosion", request);
    // The clip takes display coordinates, while the sensor's y is shifted by SPACE_Y_OFFSET.
    if (auto model = phWorldModel())
        model->createExplosion(
            rocket, BLAST_RADIUS,
            platform::display::Point{static_cast<float>(p.x),
                                     static_cast<float>(p.y + PhysicsWorldModel::SPACE_Y_OFFSET)});
    rocket->setVisible(false);
    if (mainBody_)
        mainBody_->setMovementLocked(true);
    // Ends the thrust and starts the removal countdown in tickTimer; until that runs out the
    // hidden rocket stays in the level.
    rocket->setHasExploded(true);
    needExplode_ = false;
}

void AdapterLevelElementFireRocket::removeRocket(const std::shared_ptr<LevelElement>& rocket) {
    // The joints and child elements first, while the rocket still stands.
    for (const auto* list : {&rocket->arrPivotJoints(), &rocket->arrAngleJoinsWithRatio()})
        for (const auto& joint : *list)
            if (joint && joint->space())
                joint->space()->remove(joint);
    // A local list, so destroying a part cannot change what the loop walks over.
    const auto children = rocket->getAllChildren();
    for (const auto& child : children)
        if (auto part = std::dynamic_pointer_cast<LevelElement>(child))
            part->destroy(true);
    rocket->destroy(true);
    setLevelElement(nullptr);
}
