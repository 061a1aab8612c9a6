/*
 * Turns a rope element into a chain of small bodies, ties the chain's ends to elements nearby and
 * takes it apart again after a cut or the loss of a held element. initSettings builds everything
 * once, in an order where each step reads what the one before it stored. After that tickTimer does
 * the work: update only marks a cut and shortens arrRoreSegments_, and the joints are released on
 * the next tick. The rope element's own body list is not shortened by a cut, so release and
 * cleanup use it to reach the segments beyond.
 */
#include "view/levelElements/rope/AdapterLevelElementRope.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "controller/ApplicationFacade.h"
#include "model/GameEvents.h"
#include "model/ILevelElementModel.h"
#include "model/PhysicsWorldModel.h"
#include "platform/display/MovieClip.h"
#include "platform/physics/AngleJoint.h"
#include "platform/physics/Body.h"
#include "platform/physics/DistanceJoint.h"
#include "platform/physics/PivotJoint.h"
#include "platform/physics/Space.h"
#include "utils/EffectSounds.h"
#include "view/levelElements/LevelElement.h"
#include "view/levelElements/rope/LevelElementRopeConnect.h"
#include "view/levelElements/rope/RopePeace.h"

namespace physics = platform::physics;
using physics::Vec2;

namespace {

// Turns NaN and infinity into 0, so that a bad rotation cannot spread into positions and anchors.
double finiteOr0(double v) {
    return std::isfinite(v) ? v : 0;
}

// Switches the joint off even when it is in no space. The lists that hold the joint are not
// touched.
void releaseJoint(const std::shared_ptr<physics::Joint>& joint) {
    if (!joint)
        return;
    joint->setEnabled(false);
    if (auto* space = joint->space())
        space->remove(joint);
}

bool hasWord(const std::string& text, const char* word) {
    return text.find(word) != std::string::npos;
}

}  // namespace

// ropeType_ is declared before peaceMass_, so its default is already set here and the mass starts
// at 0.75 until initSettings reads the real kind.
AdapterLevelElementRope::AdapterLevelElementRope(const std::shared_ptr<LevelElement>& levelElement)
    : AdapterLevelElement(levelElement), peaceMass_(segmentMass(ropeType_)) {}

// --- kinds ---

double AdapterLevelElementRope::segmentMass(const std::string& ropeType) {
    if (ropeType == "default")
        return 0.75;
    if (ropeType == "light")
        return 0.05;
    if (ropeType == "heavy")
        return 2;
    // NaN marks an unknown kind; createMultiConnection tests for it and then leaves the mass of
    // the bodies as created.
    return std::numeric_limits<double>::quiet_NaN();
}

std::string AdapterLevelElementRope::ropeTypeOf(const std::string& instanceName) {
    const auto first = instanceName.find('_');
    if (first == std::string::npos)
        return "default";
    const auto second = instanceName.find('_', first + 1);
    // "rope_heavy_3" has its separators at 4 and 10, which gives "heavy"; "rope_heavy" runs to the
    // end of the name, and "rope__3" gives an empty part, hence "default".
    std::string part =
        instanceName.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
    return part.empty() ? "default" : part;
}

std::vector<std::shared_ptr<LevelElement>> AdapterLevelElementRope::arrConnectedElems() const {
    std::vector<std::shared_ptr<LevelElement>> out;
    for (const auto& weak : arrConnectedElems_)
        if (auto e = weak.lock())
            out.push_back(e);
    return out;
}

// --- building ---

void AdapterLevelElementRope::initSettings() {
    auto rope = levelElement();
    auto model = phWorldModel();
    // Without a rope or a model built_ stays false, so a later call can still build.
    if (built_ || isDestroyed() || !rope || !model)
        return;
    built_ = true;
    ropeType_ = ropeTypeOf(rope->id());
    peaceMass_ = segmentMass(ropeType_);
    // A height of 130 gives 6.5, cut to 6 segments. Anything under 20, negative or not finite
    // gives 0, and the upper bound keeps the conversion to int from overflowing.
    const double segments = std::trunc(rope->heightStart() / DIST_HEIGHT);
    numSegments_ = std::isfinite(segments) && segments > 0
                       ? static_cast<int>(std::min<double>(segments, std::numeric_limits<int>::max()))
                       : 0;
    // From now on the rope is seen only through its drawing, and held only by its segments.
    if (auto clip = rope->content()) {
        clip->removeFromParent(true);
        rope->setContent(nullptr);
    }
    for (const auto& body : rope->arrBodies())
        model->dispatch(GameEvents::REMOVE_PHUSIC_OBJECT_FROM_SPACE, body);
    // createMultiConnection takes every body in this list for a segment, so the old ones must be
    // gone before the new ones are made.
    rope->arrBodies().clear();

    createSegments(rope);
    if (arrRoreSegments_.empty()) {
        // Too short for a single segment: there is nothing to hang, draw or cut.
        numSegments_ = 0;
        destroy();
        return;
    }
    // The start goes first: each call resets connectType_, so afterwards it holds the result of
    // the far end's search, which checkDisconnected relies on.
    findAndConnectBody(arrRoreSegments_.front(), true);
    findAndConnectBody(arrRoreSegments_.back(), false);
    // Needs endLinks_, so it comes after both ends have been tied.
    addDrag();
    createBezierQuades();
}

void AdapterLevelElementRope::createSegments(const std::shared_ptr<LevelElement>& rope) {
    auto model = phWorldModel();
    auto record = levelElementModel();
    const platform::display::Point start =
        record ? record->position() : platform::display::Point{rope->x(), rope->y()};
    // The rope's own downward axis: straight down at rotation 0, turning clockwise with the layout.
    const double turned = finiteOr0(record ? record->rotationCreated() : 0) + std::numbers::pi / 2;
    // Brings the angle into -pi..pi: a rope created at rotation pi has 3/2 pi here and gets -pi/2,
    // straight up.
    const double a = std::atan2(std::sin(turned), std::cos(turned));
    // Counting from 1 leaves the start point itself free: from (100, 50) at rotation 0 the third
    // segment lies at (100, 110).
    for (int i = 1; i <= numSegments_; ++i) {
        const double x = start.x + DIST_HEIGHT * i * std::cos(a);
        const double y = start.y + DIST_HEIGHT * i * std::sin(a);
        model->createSimplePolygon(rope, BOX_BODY_SIZE, BOX_BODY_SIZE, x, y, a, std::nullopt,
                                   physics::BodyType::Dynamic, true, true);
    }
    createMultiConnection(rope);
}

void AdapterLevelElementRope::createMultiConnection(const std::shared_ptr<LevelElement>& rope) {
    const auto segments = rope->arrBodies();
    for (const auto& segment : segments) {
        // The segments of ropes never meet each other: a folded rope is no stack of touching squares.
        auto shapes = segment->shapes();
        for (auto& shape : shapes) shape.filter.family = SEGMENT_FAMILY;
        // The shapes were changed in a copy; the new family takes effect only when they are put
        // back.
        segment->replaceShapes(shapes);
        if (std::isfinite(peaceMass_))
            segment->setMass(peaceMass_);
        if (!arrRoreSegments_.empty()) {
            const auto& previous = arrRoreSegments_.back();
            // The link works like a string: segments laid 20 apart may be anywhere from 0 to 22
            // apart, so the chain can fold but not stretch.
            const double length = (segment->position() - previous->position()).length();
            if (auto link =
                    physics::DistanceJoint::create(previous, segment, {}, {}, 0, length + LINK_SLACK)) {
                addJoint(link);
                rope->arrDistanceJoints().push_back(link);
            }
        }
        arrRoreSegments_.push_back(segment);
    }
}

// Links, end pins and angle locks all pass through here, so each has its softness set before it
// enters the space and is listed among the model's constraints.
void AdapterLevelElementRope::addJoint(const JointPtr& joint) {
    auto model = phWorldModel();
    if (!joint || !model)
        return;
    // The end locks softest: a lock that snaps back hard sets the light end segment spinning.
    joint->setErrorKeptPerSecond(std::dynamic_pointer_cast<physics::AngleJoint>(joint) ? LOCK_ERROR_KEPT
                                                                                       : JOINT_ERROR_KEPT);
    model->dispatch(GameEvents::ADD_PHYSIC_OBJECT_TO_SPACE, joint);
    model->vecPhConstraint().push_back(joint);
}

void AdapterLevelElementRope::findAndConnectBody(const BodyPtr& segment, bool isStart) {
    connectType_ = CONNECT_TYPE_DEFAULT;
    auto model = phWorldModel();
    auto* space = segment ? segment->space() : nullptr;
    if (!model || !space)
        return;
    // The first body that passes the tests below ends the search, so an end is tied to one element
    // at most. With none in reach it stays loose, and no EndLink is stored.
    for (const auto& body : space->bodiesNear(segment->position(), END_SEARCH_RADIUS)) {
        auto held = model->graphicOf(body);
        if (!held || held->isDead())
            continue;
        if (held->className().find("LevelElementBalloon") != std::string::npos)
            isBalloon_ = true;
        const std::string& name = held->id();
        if (hasWord(name, "top"))
            connectType_ = CONNECT_TYPE_TOP;
        if (hasWord(name, "bot"))
            connectType_ = CONNECT_TYPE_BOT;
        // The last match wins: a name with both "top" and "double" counts as "double".
        if (hasWord(name, "double"))
            connectType_ = CONNECT_TYPE_DOUBLE;
        auto record = held->elementModel();
        const bool ownBody = !held->arrBodies().empty() && held->arrBodies().front() == segment;
        if (!record || record->connectToChain() == 0 || ownBody)
            continue;
        // The static anchor is the hook the start hangs from: a static element met anywhere else (a slab
        // beside the far end, one beside the start that holds nothing) is not where the rope is tied.
        if (isStart && body->type() == physics::BodyType::Static) {
            isFirstStatic_ = true;
            firstConBody_ = body;
            staticLe_ = held;
        }
        connect(held, body, segment);
        return;
    }
}

// Picks the anchor on the held body and pins the segment there. The joints are recorded in the
// held element's own lists, where checkDisconnected later finds them.
void AdapterLevelElementRope::connect(const std::shared_ptr<LevelElement>& held, const BodyPtr& body,
                                      const BodyPtr& segment) {
    Vec2 anchor = body->localCentreOfMass();
    const auto box = body->bounds();
    auto lockAngle = [&] {
        if (auto lock = physics::AngleJoint::create(body, segment, 0, 0, 1)) {
            // The locked pair sits close together, and a collision between the two would work
            // against the lock.
            lock->setCollideBodies(false);
            addJoint(lock);
            held->arrAngleJoinsWithRatio().push_back(lock);
        }
    };
    if (connectType_ == CONNECT_TYPE_TOP) {
        // With a box 40 wide and 30 high the body moves 20 to the left, and the anchor lies 15
        // above its centre, since y grows downwards. A balloon stays where it is.
        if (!isBalloon_)
            body->setPosition(body->position() - Vec2{box.width() / 2, 0});
        anchor = anchor + Vec2{0, -box.height() / 2};
        lockAngle();
    } else if (connectType_ == CONNECT_TYPE_BOT) {
        anchor = anchor + Vec2{0, box.height() / 2};
        lockAngle();
    } else if (connectType_ == CONNECT_TYPE_DOUBLE) {
        const auto own = segment->bounds();
        auto record = held->elementModel();
        const double t = finiteOr0(record ? record->rotationCreated() : 0);
        // At rotation 0 this is 0. For an element 100 wide and 20 high at a quarter turn it is |10
        // - 50| = 40.
        const double d = finiteOr0(
            std::abs((held->heightStart() / 2) * (1 - std::cos(t)) - (held->widthStart() / 2) * std::sin(t)));
        const Vec2 s = segment->position(), b = body->position();
        // Replaces the centre as anchor instead of adding to it. With the segment at (130, 80),
        // the body at (100, 50), a 6 by 6 segment box and d = 0 the anchor is (27, 27).
        anchor = {s.x - b.x - own.width() / 2, s.y - b.y - own.height() / 2 - d};
    }
    if (auto pin = physics::PivotJoint::create(body, segment, anchor, {})) {
        addJoint(pin);
        held->arrPivotJoints().push_back(pin);
    }
    lastConBody_ = body;
    arrConnectedElems_.push_back(held);
    // Remembers which segment holds which element, so that the drag and the release reach just
    // these.
    endLinks_.push_back({segment, held, body});
}

void AdapterLevelElementRope::addDrag() {
    // One static body at either end is enough. The drag then goes on the segments and on held
    // bodies that are dynamic, so the hook itself is passed over.
    const bool tied = std::any_of(endLinks_.begin(), endLinks_.end(), [](const EndLink& link) {
        auto body = link.body.lock();
        return body && body->type() == physics::BodyType::Static;
    });
    if (!tied)
        return;
    dragged_ = true;
    auto drag = [](const BodyPtr& body) {
        if (!body || body->type() != physics::BodyType::Dynamic)
            return;
        body->setVelocityKeptPerSecond(HELD_VELOCITY_KEPT);
        body->setSpinKeptPerSecond(HELD_VELOCITY_KEPT);
    };
    for (const auto& segment : arrRoreSegments_) drag(segment);
    for (const auto& link : endLinks_) drag(link.body.lock());
}

void AdapterLevelElementRope::removeDrag() {
    // tickTimer calls this on every tick after a disconnection; only the first call has work to
    // do.
    if (!dragged_)
        return;
    dragged_ = false;
    auto model = phWorldModel();
    auto rope = levelElement();
    for (const auto& link : endLinks_) {
        auto body = link.body.lock();
        if (!body || body->type() != physics::BodyType::Dynamic)
            continue;
        // Another rope that still holds the body keeps its drag on it.
        const auto joints = body->joints();
        // A load on two hooked ropes keeps its drag when the first is cut, because the second
        // still has an enabled joint to it and its own drag on. Cutting the second finds no such
        // holder, and the load is set back to 1, which takes nothing from its motion.
        const bool heldElsewhere = std::any_of(joints.begin(), joints.end(), [&](const JointPtr& joint) {
            const auto& other = joint->bodyA() == body ? joint->bodyB() : joint->bodyA();
            auto root = model ? model->rootLeOf(other) : nullptr;
            if (!joint->enabled() || !root || root == rope)
                return false;
            auto holder = std::dynamic_pointer_cast<AdapterLevelElementRope>(root->adapter());
            return holder && holder->dragged_;
        });
        if (heldElsewhere)
            continue;
        body->setVelocityKeptPerSecond(1);
        body->setSpinKeptPerSecond(1);
    }
    if (rope)
        for (const auto& segment : rope->arrBodies()) {
            segment->setVelocityKeptPerSecond(1);
            segment->setSpinKeptPerSecond(1);
        }
}

// --- cutting and letting go ---

void AdapterLevelElementRope::update(const NotificationBody& data) {
    if (!built_ || isDestroyed())
        return;
    const auto* body = data.as<BodyPtr>();
    if (!body || !*body)
        return;
    const auto it = std::find(arrRoreSegments_.begin(), arrRoreSegments_.end(), *body);
    // Segments beyond an earlier cut are no longer in the list, so another swipe there makes no
    // sound and changes nothing.
    if (it == arrRoreSegments_.end())
        return;
    const auto i = static_cast<std::size_t>(it - arrRoreSegments_.begin());
    const std::size_t n = arrRoreSegments_.size();
    disconnected_ = true;
    EffectSounds::play(CUT_SOUND);
    removeConnectors();
    // The cut segment stays as the new end, unless it was the last one already. Of 10 segments a
    // cut at index 4 leaves 5, and a cut at index 9 leaves 9.
    arrRoreSegments_.resize(i + 1 == n ? n - 1 : i + 1);
}

void AdapterLevelElementRope::tickTimer(double) {
    if (!built_ || isDestroyed())
        return;
    // The fade may have just finished the adapter, so nothing after this may touch its state.
    if (!updateRopeQuades())
        return;
    setConnectors();
    if (disconnected_) {
        checkDisconnected();
        removeDrag();
    }
    // Runs last: a loss found now sets disconnected_, and the joints are released on the next
    // tick.
    isLostConnectedLe();
}

void AdapterLevelElementRope::releaseJointsTo(std::vector<JointPtr>& list,
                                              const std::vector<BodyPtr>& segments) {
    for (const auto& joint : list) {
        if (!joint)
            continue;
        // Either side of the joint may be the segment, so both are compared.
        const bool toRope = std::any_of(segments.begin(), segments.end(), [&](const BodyPtr& s) {
            return joint->bodyA() == s || joint->bodyB() == s;
        });
        if (toRope)
            releaseJoint(joint);
    }
}

void AdapterLevelElementRope::checkDisconnected() {
    auto rope = levelElement();
    // After a cut the far segment has left this list, so the loop frees the start. When a held
    // element was lost the list is still whole, and both ends are freed here.
    for (const auto& segment : arrRoreSegments_)
        for (const auto& link : endLinks_)
            if (link.segment == segment)
                if (auto held = link.held.lock()) {
                    releaseJointsTo(held->arrAngleJoinsWithRatio(), {segment});
                    releaseJointsTo(held->arrPivotJoints(), {segment});
                }
    if (!rope)
        return;
    // Every link goes, on both sides of the cut, so the chain falls as separate segments.
    for (const auto& link : rope->arrDistanceJoints()) releaseJoint(link);
    if (connectType_ == CONNECT_TYPE_DOUBLE || rope->arrBodies().empty())
        return;
    // The far end lets go of what it holds, whatever a cut did to the segment list; only the joints between
    // that element and this rope are released, so whatever else holds it (another rope, a wall pin) stays.
    const auto& farEnd = rope->arrBodies().back();
    for (const auto& link : endLinks_)
        if (link.segment == farEnd)
            if (auto held = link.held.lock()) {
                releaseJointsTo(held->arrAngleJoinsWithRatio(), rope->arrBodies());
                releaseJointsTo(held->arrPivotJoints(), rope->arrBodies());
            }
}

void AdapterLevelElementRope::isLostConnectedLe() {
    const bool lost = std::any_of(arrConnectedElems_.begin(), arrConnectedElems_.end(), [](const auto& weak) {
        auto e = weak.lock();
        // An expired pointer counts as lost just like a dead element.
        return !e || e->isDead();
    });
    if (!lost)
        return;
    disconnected_ = true;
    removeConnectors();
    // An empty list reports no loss on later ticks. endLinks_ is kept, because checkDisconnected
    // still needs it to free the element at the other end.
    arrConnectedElems_.clear();
}

void AdapterLevelElementRope::destroy(bool removeFromStage) {
    if (isDestroyed())
        return;
    auto model = phWorldModel();
    // Taken out of the member first, so the list already reads as empty while the notifications
    // below go out.
    const auto segments = std::move(arrRoreSegments_);
    arrRoreSegments_.clear();
    auto leave = [&](const BodyPtr& body) {
        if (model)
            model->dispatch(GameEvents::REMOVE_PHUSIC_OBJECT_FROM_SPACE, body);
        appFacade.sendNotification("remove_physics_body", body);
    };
    for (const auto& body : segments) leave(body);
    // The segments beyond a cut fall loose for ever: they go too, except one still pinned (a "double"
    // far end stays on its board).
    if (auto rope = levelElement())
        for (const auto& body : rope->arrBodies())
            if (body && body->space() && body->joints().empty())
                leave(body);
    // Comes last because the steps above still ask for the model and the rope element.
    AdapterLevelElement::destroy(removeFromStage);
}
