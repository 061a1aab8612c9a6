/*
 * Builds the pivot joint that pins an element to the world, once its first body exists. The joint
 * side picks a point in the body's own coordinates, and the joint is then handed to the element,
 * the space and the world's list.
 */
#include "view/levelElements/settings/AdapterLevelElementWorldJoint.h"

#include <nlohmann/json.hpp>

#include "model/GameEvents.h"
#include "model/ILevelElementModel.h"
#include "model/PhysicsWorldModel.h"
#include "platform/physics/Body.h"
#include "platform/physics/PivotJoint.h"
#include "tavril/VelmoraGameFramework.h"
#include "view/levelElements/LevelElement.h"

void AdapterLevelElementWorldJoint::initSettings() {
    auto el = levelElement();
    auto world = phWorldModel();
    auto record = levelElementModel();
    if (!el || !world || !record || el->arrBodies().empty())
        return;
    const auto& body = el->arrBodies().front();
    const std::string side = record->jointSide();
    platform::physics::Vec2 anchor;
    // A width of 100 gives -30 for "left" and 30 for "right"; "center" keeps the anchor as it was
    // created.
    if (side == "left")
        anchor = {-el->widthMax() / 2 + 20, 0};
    else if (side == "right")
        anchor = {el->widthMax() / 2 - 20, 0};
    else if (side != "center") {
        VelmoraGameFramework::instance().log({"Warning. AdapterLevelElementWorldJoint: '" + el->className() +
                                              "' names no joint side ('" + side + "')"});
        return;
    }
    // The world end is the anchor's present position in the world, so both ends coincide and the
    // body is not pulled when the joint starts working.
    auto joint =
        platform::physics::PivotJoint::create(world->worldAnchor(), body, body->localToWorld(anchor), anchor);
    if (!joint)
        return;
    joint->setCollideBodies(false);
    el->arrPivotJoints() = {joint};
    world->dispatch(GameEvents::ADD_PHYSIC_OBJECT_TO_SPACE, std::shared_ptr<platform::physics::Joint>(joint));
    world->vecPhConstraint().push_back(joint);
}
