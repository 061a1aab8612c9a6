#include "controller/PhysicsWorldController.h"

#include <algorithm>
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
    const auto& touch = touches.front();
    const platform::physics::Vec2 p{touch.globalX(), touch.globalY()};
    std::vector<BodyPtr> found;
    if (touch.phase() == display::TouchPhase::Began)
        found = space.bodiesAt(p);
    else if (touch.phase() == display::TouchPhase::Moved)
        found = space.bodiesNear(p, MOVE_TOUCH_RADIUS);
    else
        return;
    for (const auto& body : found) {
        auto el = model_->rootLeOf(body);
        if (!el)
            el = model_->graphicOf(body);
        if (!el || el->isDead() || !el->enabledElement())
            continue;
        const auto action = el->touchAction();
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
    auto record = el->elementModel();
    if (!record) {
        VelmoraGameFramework::instance().log({"Error: no element definition for " + el->className()});
        model_->addViewObjectToStage(el);
        return;
    }
    model_->addViewObjectToStage(el);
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

void PhysicsWorldController::collisionReaction(const BodyPtr& body1, const BodyPtr& body2) {
    auto e1 = model_ ? model_->graphicOf(body1) : nullptr;
    auto r1 = e1 ? e1->elementModel() : nullptr;
    if (!r1)
        return;
    const auto& current = r1->arrCollisionReactions();
    if (current.empty())
        return;
    if (auto e2 = model_->graphicOf(body2))
        if (auto r2 = e2->elementModel()) {
            const auto& other = r2->arrCollisionReactions();
            for (const auto& n : current)
                if (std::find(other.begin(), other.end(), n) != other.end())
                    return;
        }
    // The reactions run over a copy: what they set off may give the record another list. Most pairs of a
    // step share a name and stop above without one.
    const auto names = current;
    for (const auto& name : names) {
        if (name == "impulse")
            model_->collisionReactionImpuls(body1, body2);
        else if (name == "remove")
            model_->reactionRemove(body1, body2);
        else if (name == "include")
            model_->includeElement(e1);
        else if (name == "activate")
            model_->activateElement(e1);
        else if (name == "simple")
            model_->simpleCollisionReaction(e1);
    }
}

void PhysicsWorldController::sensorReaction(const BodyPtr& body1, const BodyPtr& body2) {
    auto e1 = model_ ? model_->graphicOf(body1) : nullptr;
    auto r1 = e1 ? e1->elementModel() : nullptr;
    if (!r1)
        return;
    const auto names = r1->arrSensorReactions();
    if (names.empty())
        return;
    for (const auto& name : names) {
        if (name == "forceWind")
            model_->sensorReactionWind(body1, body2);
        else if (name == "forceExlosion")
            model_->sensorReactionExplosion(body1, body2);
        else if (name == "remove")
            model_->reactionRemove(body1, body2);
        else if (name == "activate")
            model_->activateElement(e1);
        else if (name == "teleport")
            model_->teleportBody(body1, body2);
    }
}
