/*
 * Routes three kinds of input to the physics world model: touches, new elements and contacts
 * between bodies. A touch is resolved to bodies, each body to its element, and the element's touch
 * action picks the model call. A new element is put on the stage first and then given a body by
 * its form. For a contact, the first body's record supplies a list of reaction ids, run in order
 * against a copy, because the model calls may change the record meanwhile. No state is held here
 * beyond the model pointer, and without a model the calls do nothing.
 */
#include "controller/PhysicsWorldController.h"

#include <algorithm>
#include <array>
#include <nlohmann/json.hpp>

#include "model/ILevelElementModel.h"
#include "model/PhysicsWorldModel.h"
#include "platform/display/Touch.h"
#include "platform/physics/Body.h"
#include "platform/physics/Space.h"
#include "tavril/VelmoraGameFramework.h"
#include "view/levelElements/LevelElement.h"

namespace display = platform::display;

PhysicsWorldController::PhysicsWorldController(std::shared_ptr<PhysicsWorldModel> model)
    : model_(std::move(model)) {}

void PhysicsWorldController::onTouchHandler(const std::vector<display::Touch>& touches,
                                            display::DisplayObject*, const platform::physics::Space& space) {
    if (touches.size() != 1 || !model_)
        return;
    // The phase decides how bodies are found: a touch that begins takes those under the exact
    // point, a moving one those within MOVE_TOUCH_RADIUS, since a swipe seldom lands exactly on a
    // thin body. Other phases end here.
    const auto& touch = touches.front();
    const platform::physics::Vec2 p{touch.globalX(), touch.globalY()};
    std::vector<BodyPtr> found;
    if (touch.phase() == display::TouchPhase::Began)
        found = space.bodiesAt(p);
    else if (touch.phase() == display::TouchPhase::Moved)
        found = space.bodiesNear(p, MOVE_TOUCH_RADIUS);
    else
        return;
    // The hits are gathered before any action runs, so removing an element in this loop does not
    // disturb the iteration.
    for (const auto& body : found) {
        // The root element takes precedence; the body's own picture element is asked only when
        // there is no root.
        auto el = model_->rootLeOf(body);
        if (!el)
            el = model_->graphicOf(body);
        // Tested afresh for each body: when two hit bodies lead to one element and the first
        // removes it, the second is skipped once the element counts as dead.
        if (!el || el->isDead() || !el->enabledElement())
            continue;
        const auto action = el->touchAction();
        // The phases have separate actions: a body joint release does nothing when a touch begins,
        // and the other four do nothing on a move.
        if (touch.phase() == display::TouchPhase::Began) {
            if (action == LevelElement::TOUCH_ACTION_REMOVE)
                model_->removeObjectFromList(el, true);
            else if (action == LevelElement::TOUCH_ACTION_ACTIVATE_ELEMENT)
                model_->activateElement(el);
            else if (action == LevelElement::TOUCH_ACTION_INCLUDE_ENGINE)
                model_->includeElement(el);
            else if (action == LevelElement::TOUCH_ACTION_RELEASE_LEVEL_ELEMENT_JOINT)
                model_->releaseJointInLevelElement(el);
        } else if (action == LevelElement::TOUCH_ACTION_RELEASE_BODY_JOINT) {
            // Acts on the body that was hit, not on its element, so joints of the element's other
            // bodies are not asked to release.
            model_->releaseAllJointsForBody(body);
        }
    }
}

void PhysicsWorldController::removeAllObjects() {
    if (model_)
        model_->removeAllObjects();
}

void PhysicsWorldController::createPhysicsObject(const std::shared_ptr<IViewObject>& levelElement) {
    if (!levelElement || !model_)
        return;
    auto el = std::dynamic_pointer_cast<LevelElement>(levelElement);
    if (!el) {
        VelmoraGameFramework::instance().log(
            {"Error. PhysicsWorldController: '" + levelElement->className() + "' is no level element"});
        return;
    }
    // Without a record there is no form to build from, so the element is only put on the stage and
    // the method ends.
    auto record = el->elementModel();
    if (!record) {
        VelmoraGameFramework::instance().log({"Error: no element definition for " + el->className()});
        model_->addViewObjectToStage(el);
        return;
    }
    model_->addViewObjectToStage(el);
    // The form is matched exactly, in lower case. The element is already on the stage here, so an
    // unmatched form just adds no body.
    const auto form = record->form();
    if (form == "rect")
        model_->createPolygon(el, record);
    else if (form == "circle")
        model_->createCircle(el, record);
    else if (form == "triangle")
        model_->createTriangle(el, record);
    else if (form == "composite")
        model_->createComposite(el, record);
}

void PhysicsWorldController::removeObjectFromList(const std::shared_ptr<IViewObject>& levelElement,
                                                  bool destroy) {
    if (model_)
        model_->removeObjectFromList(std::dynamic_pointer_cast<LevelElement>(levelElement), destroy);
}

namespace {

// Runs `run` for each reaction of a list as it stands now: what the reactions set off may give the record
// another list. Lists are short; only a long one is copied to the heap.
template <class Run>
void forEachReaction(const std::vector<reaction::Id>& ids, Run run) {
    // A list of 3 ids is copied into the array on the stack, while one of 9 takes the vector
    // branch.
    constexpr std::size_t SHORT = 8;
    if (ids.size() > SHORT) {
        const auto copy = ids;
        for (const auto id : copy) run(id);
        return;
    }
    // The array starts uninitialised and only its first n entries are filled, so the loop must
    // stop at n and not at SHORT.
    std::array<reaction::Id, SHORT> copy;
    const std::size_t n = ids.size();
    std::copy(ids.begin(), ids.end(), copy.begin());
    for (std::size_t i = 0; i < n; ++i) run(copy[i]);
}

// True as soon as one id occurs in both lists: {REMOVE, SIMPLE} and {SIMPLE} match, {REMOVE} and
// {SIMPLE} do not. An empty list matches nothing.
bool shareAName(const std::vector<reaction::Id>& a, const std::vector<reaction::Id>& b) {
    for (const auto id : a)
        if (std::find(b.begin(), b.end(), id) != b.end())
            return true;
    return false;
}

}  // namespace

// Only body 1 must have an element with a record. A missing second record is passed on as null,
// which skips the shared-name test. Reactions run for body 1's side alone, so the other side needs
// a call with the bodies swapped.
void PhysicsWorldController::collisionReaction(const BodyPtr& body1, const BodyPtr& body2) {
    auto e1 = model_ ? model_->graphicOf(body1) : nullptr;
    auto r1 = e1 ? e1->elementModel() : nullptr;
    if (!r1)
        return;
    auto e2 = model_->graphicOf(body2);
    auto r2 = e2 ? e2->elementModel() : nullptr;
    collisionReaction(body1, *r1, body2, r2.get());
}

void PhysicsWorldController::collisionReaction(const BodyPtr& body1, const ILevelElementModel& record1,
                                               const BodyPtr& body2, const ILevelElementModel* record2) {
    const auto& current = record1.collisionReactionGroups().reactionIds();
    if (current.empty() || !model_)
        return;
    // Most pairs of a step share a name and stop here.
    if (record2 && shareAName(current, record2->collisionReactionGroups().reactionIds()))
        return;
    // Looked up once before the reactions run, so each later id in the list gets the same element
    // even if an earlier reaction changed what the body maps to.
    const auto e1 = model_->graphicOf(body1);
    forEachReaction(current, [&](reaction::Id id) {
        switch (id) {
            case reaction::IMPULSE:
                model_->collisionReactionImpuls(body1, body2);
                break;
            case reaction::REMOVE:
                model_->reactionRemove(body1, body2);
                break;
            case reaction::INCLUDE:
                model_->includeElement(e1);
                break;
            case reaction::ACTIVATE:
                model_->activateElement(e1);
                break;
            case reaction::SIMPLE:
                model_->simpleCollisionReaction(e1);
                break;
            // Ids meant for sensors, such as FORCE_WIND or TELEPORT, end up here and are ignored.
            default:
                break;
        }
    });
}

void PhysicsWorldController::sensorReaction(const BodyPtr& body1, const BodyPtr& body2) {
    auto e1 = model_ ? model_->graphicOf(body1) : nullptr;
    auto r1 = e1 ? e1->elementModel() : nullptr;
    if (r1)
        sensorReaction(body1, *r1, body2);
}

// Unlike a collision, a sensor contact is not dropped when both sides share a name, so no record
// of body 2 is needed.
void PhysicsWorldController::sensorReaction(const BodyPtr& body1, const ILevelElementModel& record1,
                                            const BodyPtr& body2) {
    const auto& names = record1.sensorReactionGroups().reactionIds();
    if (names.empty() || !model_)
        return;
    const auto e1 = model_->graphicOf(body1);
    forEachReaction(names, [&](reaction::Id id) {
        switch (id) {
            case reaction::FORCE_WIND:
                model_->sensorReactionWind(body1, body2);
                break;
            case reaction::FORCE_EXPLOSION:
                model_->sensorReactionExplosion(body1, body2);
                break;
            case reaction::REMOVE:
                model_->reactionRemove(body1, body2);
                break;
            case reaction::ACTIVATE:
                model_->activateElement(e1);
                break;
            case reaction::TELEPORT:
                model_->teleportBody(body1, body2);
                break;
            // IMPULSE, INCLUDE and SIMPLE have no sensor reaction and are ignored.
            default:
                break;
        }
    });
}
