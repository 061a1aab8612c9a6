/*
 * Joins the parts of composite elements with physics joints and handles what follows from them.
 * The barrows and the swing look up their parts, log a missing one and skip its joints. Each
 * finished joint goes through install() to the world, and is then listed on both parts for a
 * barrow or on the root element for the swing. The barrow with triangles also watches its board on
 * every tick and activates the triangles' adapters once the board is gone. The last adapter makes
 * no joint: it multiplies the mass of one body, once.
 */
#include "view/levelElements/settings/AdapterCompositeDevices.h"

#include <nlohmann/json.hpp>

#include "model/GameEvents.h"
#include "model/PhysicsWorldModel.h"
#include "platform/physics/AngleJoint.h"
#include "platform/physics/Body.h"
#include "platform/physics/PivotJoint.h"
#include "tavril/VelmoraGameFramework.h"
#include "view/levelElements/LevelElement.h"
#include "view/levelElements/settings/IAdapterLevelElement.h"

namespace physics = platform::physics;
using physics::Vec2;

// --- joining ---

std::shared_ptr<LevelElement> AdapterCompositeJoining::partById(const std::string& role) const {
    // A root that no longer exists is treated like a missing part: it is logged and null is
    // returned.
    auto root = levelElement();
    auto part = root ? std::dynamic_pointer_cast<LevelElement>(root->getChildById(role)) : nullptr;
    if (!part)
        missing(role);
    return part;
}

std::shared_ptr<LevelElement> AdapterCompositeJoining::partByClassName(const std::string& text) const {
    auto root = levelElement();
    auto part = root ? std::dynamic_pointer_cast<LevelElement>(root->getChildByClassName(text)) : nullptr;
    if (!part)
        missing(text);
    return part;
}

void AdapterCompositeJoining::missing(const std::string& role) const {
    auto root = levelElement();
    VelmoraGameFramework::instance().log({"Warning. " +
                                          (root ? root->className() : std::string("composite")) +
                                          ": no part '" + role + "'; its joints are not made"});
}

// Accepts a null part, so a lookup result can be passed straight in. Joints are made to a part's
// first body, whatever others it has.
std::shared_ptr<physics::Body> AdapterCompositeJoining::bodyOf(const std::shared_ptr<LevelElement>& part) {
    return part && !part->arrBodies().empty() ? part->arrBodies().front() : nullptr;
}

void AdapterCompositeJoining::install(const std::shared_ptr<physics::Joint>& joint) const {
    auto world = phWorldModel();
    if (!joint || !world)
        return;
    world->dispatch(GameEvents::ADD_PHYSIC_OBJECT_TO_SPACE, joint);
    world->vecPhConstraint().push_back(joint);
}

// --- barrows ---

void AdapterCompositeBarrow::createJoint(const std::shared_ptr<LevelElement>& p1,
                                         const std::shared_ptr<LevelElement>& p2, Vec2 a1, Vec2 a2,
                                         bool ignoreCollisions) const {
    // a1 is the anchor on p1 and a2 the one on p2. Nothing is made unless both parts have a body.
    auto b1 = bodyOf(p1), b2 = bodyOf(p2);
    if (!b1 || !b2)
        return;
    auto joint = physics::PivotJoint::create(b1, b2, a1, a2);
    if (!joint)
        return;
    joint->setCollideBodies(!ignoreCollisions);
    install(joint);
    p1->arrPivotJoints().push_back(joint);
    p2->arrPivotJoints().push_back(joint);
}

// A null board was already logged by the lookup. The wheels are independent: if one is missing,
// the other is still pinned.
void AdapterCompositeBarrow::pinWheels(const std::shared_ptr<LevelElement>& board) const {
    if (!board)
        return;
    if (auto wheel = partById("wheelLeft"))
        createJoint(wheel, board, {0, 0}, {-45, 30});
    if (auto wheel = partById("wheelRight"))
        createJoint(wheel, board, {0, 0}, {47, 30});
}

void AdapterCompositeBarrow::installationCompositeElement() {
    pinWheels(partById("board"));
}

void AdapterCompositeBarrowTr::installationCompositeElement() {
    auto board = partById("board");
    board_ = board;
    // Kept apart from board_, because an expired weak pointer looks the same as one that never had
    // a board, and tickTimer() must react only to a board that was lost.
    hasBoard_ = board != nullptr;
    if (!board)
        return;
    for (auto [role, x] : {std::pair<const char*, double>{"trLeft", -50}, {"trRight", 50}}) {
        auto tr = partById(role);
        (std::string(role) == "trLeft" ? trLeft_ : trRight_) = tr;
        if (auto body = bodyOf(tr)) {
            // The triangle's anchor is half its bounding box: a box of 40 by 30 gives (20, 15),
            // held 65 units above the board's origin and 50 to its left or right.
            const auto box = body->bounds();
            // The pin holds the triangle a few units into the board's top edge: the pair must not collide, or
            // each step pushes them apart against the pin and the barrow rocks and overturns by itself.
            createJoint(tr, board, {box.width() / 2, box.height() / 2}, {x, -65}, true);
        }
    }
    pinWheels(board);
}

void AdapterCompositeBarrowTr::tickTimer(double step) {
    AdapterCompositeBarrow::tickTimer(step);
    if (removedElements_ || isDestroyed() || !hasBoard_)
        return;
    // An expired board and a dead one both count as gone. The flag set below keeps the triangles
    // from being activated again on later ticks.
    auto board = board_.lock();
    if (board && !board->isDead())
        return;
    removedElements_ = true;
    for (const auto& weak : {trLeft_, trRight_})
        if (auto tr = weak.lock(); tr && !tr->isDead())
            if (auto adapter = tr->adapter())
                adapter->activateElement();
}

// --- swing ---

void AdapterCompositeSwing::createJoint(const std::shared_ptr<LevelElement>& p1,
                                        const std::shared_ptr<LevelElement>& p2, double xOff, double yOff,
                                        bool withAngle) const {
    auto root = levelElement();
    auto b1 = bodyOf(p1), b2 = bodyOf(p2);
    if (!root || !b1 || !b2)
        return;
    // The offset applies to p1 alone, measured from its centre of mass; p2 is held at its own
    // centre of mass.
    auto pivot = physics::PivotJoint::create(b1, b2, b1->localCentreOfMass() + Vec2{xOff, yOff},
                                             b2->localCentreOfMass());
    if (!pivot)
        return;
    pivot->setCollideBodies(false);
    install(pivot);
    root->arrPivotJoints().push_back(pivot);
    // A pivot alone leaves p2 free to turn, which is what lets the board tilt on its fulcrum.
    if (!withAngle)
        return;
    // Each box keeps the angle it has to the board now: a lock, never a range that could be inverted.
    const double relative = b2->angle() - b1->angle();
    // Equal lower and upper limits leave no play: with the board at 0.1 and the box at 0.3, both
    // are 0.2.
    auto angle = physics::AngleJoint::create(b1, b2, relative, relative, 1.0);
    if (!angle)
        return;
    angle->setCollideBodies(false);
    install(angle);
    root->arrAngleJoinsWithRatio().push_back(angle);
}

void AdapterCompositeSwing::installationCompositeElement() {
    auto fulcrum = partByClassName("AssetLevelElementStaticSmallTriangle");
    auto board = partByClassName("AssetLevelElementSwingBoard");
    // Everything is joined to the board, so nothing can be made without it, whereas a missing
    // fulcrum leaves the boxes to be joined as usual.
    if (!board)
        return;
    if (fulcrum)
        createJoint(fulcrum, board, 0, -30, false);
    const auto boardBody = bodyOf(board);
    // A board 200 wide pins the left box at x = -89.2 and the right one at x = 89 from its centre
    // of mass, both 15 units above it.
    const double w = boardBody ? boardBody->bounds().width() : 0;
    if (auto box = partById("littleBoxLeft"))
        createJoint(board, box, -w / 2 + 10.8, -15, true);
    if (auto box = partById("littleBoxRight"))
        createJoint(board, box, w / 2 - 11, -15, true);
}

// --- barrel ---

void AdapterCompositeTonna::initSettings() {
    auto el = levelElement();
    // May be called repeatedly: done_ stops the factor from being applied twice, and a call that
    // comes before the body exists leaves it unset for a later try.
    if (done_ || !el || el->arrBodies().empty())
        return;
    const auto& body = el->arrBodies().front();
    // The type is tested first, so the mass of a body that is not dynamic is left alone.
    if (body->type() == physics::BodyType::Dynamic && body->setMass(body->mass() * MASS_FACTOR))
        done_ = true;
}
