/*
 * Moves a traveller's body from this teleport to the one numbered one higher, in two halves that
 * share delayTel_ and secondElement_. A request finds the target, marks the traveller, starts the
 * countdown, then sets velocity, angle and place and asks for the effects. The tick runs the
 * countdown down and clears the mark. In delayTel_ a positive value means guarding, zero or less
 * means run out, and NaN means released.
 */
#include "view/levelElements/settings/AdapterLevelElementTeleport.h"

#include "controller/ApplicationFacade.h"
#include "model/NotificationBodies.h"
#include "model/PhysicsEventBodies.h"
#include "platform/physics/Body.h"
#include "utils/EffectSounds.h"
#include "view/levelElements/LevelElement.h"
#include "view/levelElements/settings/InstanceNames.h"

int AdapterLevelElementTeleport::numberOf(const std::string& id) {
    // "teleport_3_left" splits into "teleport", "3" and "left", so the number is 3; a name without
    // a second piece gives 0.
    const auto p = InstanceNames::pieces(id);
    return p.size() > 1 ? InstanceNames::wholeNumber(p[1]) : 0;
}

std::string AdapterLevelElementTeleport::directionOf(const std::string& id) {
    const auto p = InstanceNames::pieces(id);
    return p.size() > 2 ? p[2] : std::string{};
}

std::shared_ptr<LevelElement> AdapterLevelElementTeleport::living(const std::weak_ptr<LevelElement>& e) {
    // Locking keeps the element alive for the caller's use, and one that still exists but is
    // already dead counts as gone.
    auto el = e.lock();
    return el && !el->isDead() ? el : nullptr;
}

void AdapterLevelElementTeleport::update(const NotificationBody& data) {
    const auto* request = data.as<TeleportRequest>();
    auto self = levelElement();
    if (!request || !request->secEl || !self)
        return;
    // 1. The guard runs.
    if (delayTel_ > 0)
        return;
    // 2. A guard that ran out without its tick yet: the previous traveller is free again.
    if (hasTraveller_ && !std::isnan(delayTel_))
        if (auto previous = living(secondElement_))
            previous->setIsTeleporting(false);
    // Remembered before the target is looked up, so the tick can release this traveller later.
    secondElement_ = request->secEl;
    hasTraveller_ = true;
    // 3. to 5. The target: the first teleport numbered one higher.
    const int n = numberOf(self->id());
    // The entries hold weak pointers, so the list does not keep destroyed teleports alive.
    if (arrTeleports_.empty())
        for (const auto& el : request->vec)
            if (el && el->id().find("teleport") != std::string::npos)
                arrTeleports_.push_back({el, numberOf(el->id()), directionOf(el->id())});
    auto target = living(target_);
    if (!target) {
        // Teleport 2 looks for an entry numbered 3. A dead match is passed over and the search
        // goes on, so a later living one with the same number can serve.
        for (const auto& entry : arrTeleports_)
            if (entry.n == n + 1) {
                target = living(entry.t);
                if (target) {
                    target_ = target;
                    direction_ = entry.dir;
                    break;
                }
            }
        if (!target)
            return;
    }
    auto traveller = request->secEl;
    if (traveller->arrBodies().empty() || target->arrBodies().empty())
        return;
    const auto& B = traveller->arrBodies().front();
    const auto& T = target->arrBodies().front();
    // 6. The guard starts.
    traveller->setIsTeleporting(true);
    delayTel_ = GUARD;
    // 7. Velocity and angle by the target's word, then the place.
    auto v = B->velocity();
    if (direction_ == "right") {
        // Only a body moving against the exit direction is mirrored: for "right" a v.x of -4
        // becomes 4 and the angle changes sign, while a v.x of 4 is left as it is.
        if (v.x < 0) {
            v.x = -v.x;
            B->setAngle(-B->angle());
        }
    } else if (direction_ == "left") {
        if (v.x > 0) {
            v.x = -v.x;
            B->setAngle(-B->angle());
        }
    } else if (direction_ == "down") {
        v.x = 0;
        B->setAngle(0);
    } else if (direction_ == "up") {
        v.x = 0;
    }
    B->setVelocity(v);
    // Half the body's height is added to the target's y in each case. With the target at (200,
    // 100) and a height of 40, "left" gives (150, 120) and "up" gives (250, 70).
    const double h = B->bounds().height();
    const auto t = T->position();
    platform::physics::Vec2 to;
    if (direction_ == "left")
        to = {t.x - 50, t.y + h / 2};
    else if (direction_ == "down")
        to = {t.x + 50, t.y + h / 2 + 50};
    else if (direction_ == "up")
        to = {t.x + 50, t.y + h / 2 - 50};
    else  // "right" and any other word
        to = {traveller->closeTp() ? t.x + 25 : t.x + 100, t.y + h / 2};
    B->setPosition(to);
    // 8. and 9.
    AnimationRequest atTarget;
    // Both requests name this teleport as their element; only the coordinates tell the two clips
    // apart.
    atTarget.levelElement = self;
    atTarget.pCoords = platform::display::Point{target->x(), target->y()};
    appFacade.sendNotification("create_animation", atTarget);
    AnimationRequest atSelf;
    atSelf.levelElement = self;
    atSelf.pCoords = platform::display::Point{self->x(), self->y()};
    appFacade.sendNotification("create_animation", atSelf);
    EffectSounds::play("AssetSound21");
}

void AdapterLevelElementTeleport::tickTimer(double step) {
    AdapterLevelElement::tickTimer(step);
    if (!hasTraveller_ || std::isnan(delayTel_))
        return;
    // The release comes one tick after the countdown passes zero: with steps of 0.1 the value goes
    // 0.25, 0.15, 0.05, -0.05, and the fifth tick clears the mark. NaN then makes later ticks
    // return at once.
    if (delayTel_ <= 0) {
        delayTel_ = std::numeric_limits<double>::quiet_NaN();
        if (auto traveller = living(secondElement_))
            traveller->setIsTeleporting(false);
    } else {
        delayTel_ -= step;
    }
}
