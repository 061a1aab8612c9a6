/*
 * Builds physics bodies for level elements and turns contacts between bodies into impulses,
 * activations and sounds. The create methods for single shapes check their input and end in
 * bodyStep(), which places the body, links it to its element and announces it by an event; the
 * composite method runs them for each part. Reactions go the other way, from a body through its
 * link to the element and its adapter. Forces and new bodies leave as events for the view, and new
 * elements are requested by notification. The list of world elements holds them strongly until
 * removeAllObjects() clears it.
 */
#include "model/PhysicsWorldModel.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <numbers>

#include "controller/ApplicationFacade.h"
#include "model/GameEvents.h"
#include "model/ILevelElementModel.h"
#include "model/NotificationBodies.h"
#include "model/PhysicsEventBodies.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Sprite.h"
#include "platform/physics/Joint.h"
#include "platform/physics/Space.h"
#include "tavril/VelmoraGameFramework.h"
#include "utils/EffectSounds.h"
#include "view/levelElements/LevelElement.h"
#include "view/levelElements/settings/IAdapterLevelElement.h"

namespace physics = platform::physics;
using physics::Vec2;

namespace {

constexpr double kPi = std::numbers::pi;

void logLine(const std::string& text) {
    VelmoraGameFramework::instance().log({text});
}

// The finite test also turns away NaN and infinity, so an unset size never becomes a shape.
bool usableSize(double v) {
    return std::isfinite(v) && v > 0;
}

double finiteOr0(double v) {
    return std::isfinite(v) ? v : 0;
}

// Rotates by radians with y growing downwards, so a positive angle turns clockwise on screen: (0,
// -5) turned by a quarter circle becomes (5, 0).
Vec2 turn(Vec2 v, double a) {
    return {v.x * std::cos(a) - v.y * std::sin(a), v.x * std::sin(a) + v.y * std::cos(a)};
}

// Switches the joint off and takes it out of its space.
void releaseJoint(const std::shared_ptr<physics::Joint>& joint) {
    if (!joint)
        return;
    // Switched off first, so a joint that belongs to no space stops holding its bodies too.
    joint->setEnabled(false);
    if (auto* space = joint->space())
        space->remove(joint);
}

// Shifts a polygon's points so that its centroid is the origin (circles are centred already).
void centreOnCentroid(physics::Shape& shape) {
    const auto& pts = shape.points;
    if (shape.kind != physics::Shape::Kind::Polygon || pts.size() < 3)
        return;
    // The cross products add up to twice the signed area, which is why the sums are divided by 3a
    // and not 6a. A 10 by 20 box from the origin gives a = 400 and cx = 6000, so the centre's x is
    // 6000 / 1200 = 5. The point order does not matter, because the signs cancel.
    double a = 0, cx = 0, cy = 0;
    for (std::size_t i = 0; i < pts.size(); ++i) {
        const Vec2 p = pts[i], q = pts[(i + 1) % pts.size()];
        const double cross = p.x * q.y - q.x * p.y;
        a += cross;
        cx += (p.x + q.x) * cross;
        cy += (p.y + q.y) * cross;
    }
    // Points on one line enclose no area; dividing would give NaN coordinates, so the shape stays
    // as it is.
    if (a == 0)
        return;
    const Vec2 c{cx / (3 * a), cy / (3 * a)};
    for (auto& p : shape.points) p = p - c;
}

}  // namespace

// --- body links ---

std::uint64_t PhysicsWorldModel::nextNumber() {
    // Shared by the whole process, so no two calls give the same number; the first is 1.
    static std::uint64_t last = 0;
    return ++last;
}

PhysicsWorldModel::BodyLink& PhysicsWorldModel::linkOf(const BodyPtr& body) {
    // The cast takes for granted that a body's game data is a BodyLink, so nothing else may be
    // stored there. A link bearing another model's number is replaced by an empty one, which drops
    // the elements it named. The body must not be null; the two setters check that before they
    // call.
    auto* link = static_cast<BodyLink*>(body->gameData());
    if (!link || link->model != number_) {
        auto made = std::make_shared<BodyLink>();
        made->model = number_;
        link = made.get();
        body->setGameData(std::move(made));
    }
    return *link;
}

PhysicsWorldModel::ElementPtr PhysicsWorldModel::graphicOf(const BodyPtr& body) const {
    // The link holds the element weakly, so the result is null once the element is gone, even
    // though the body lives on.
    const BodyLink* link = findLink(body);
    return link ? link->graphic.lock() : nullptr;
}

PhysicsWorldModel::ElementPtr PhysicsWorldModel::rootLeOf(const BodyPtr& body) const {
    const BodyLink* link = findLink(body);
    return link ? link->rootLe.lock() : nullptr;
}

void PhysicsWorldModel::setGraphic(const BodyPtr& body, const ElementPtr& le) {
    if (!body)
        return;
    // The element's address and its record's address are kept beside the weak pointer, and all
    // three change together; a null element clears them.
    auto& link = linkOf(body);
    link.graphic = le;
    link.graphicSeen = le.get();
    link.graphicRecord = le ? le->elementModel().get() : nullptr;
}

void PhysicsWorldModel::setRootLe(const BodyPtr& body, const ElementPtr& le) {
    if (!body)
        return;
    // Names the element that a body works for without being its picture's body, as with wind
    // areas, blasts and simple polygons. graphicOf() does not find the element through this link.
    auto& link = linkOf(body);
    link.rootLe = le;
    link.rootLeSeen = le.get();
    link.rootLeRecord = le ? le->elementModel().get() : nullptr;
}

// --- helpers ---

Vec2 PhysicsWorldModel::turnOffset(double w, double h, double a) {
    // Tells how far a box's centre moves when the box turns about its top-left corner. For w =
    // 100, h = 40 and a quarter turn, the half size (50, 20) becomes (-20, 50), so the offset is
    // (-70, 30).
    const Vec2 half{w / 2, h / 2};
    const Vec2 o = turn(half, a) - half;
    // An unset angle makes both parts NaN, which is turned into no offset here.
    return {finiteOr0(o.x), finiteOr0(o.y)};
}

double PhysicsWorldModel::bounceImpulse(double mass) {
    // A mass that cannot be used gets the base impulse. Otherwise each full 10 of mass adds 1000:
    // mass 9 gives 1000 and mass 25 gives 3000.
    if (!std::isfinite(mass) || mass < 0)
        return 1000;
    return 1000 + 1000 * std::trunc(mass / 10);
}

Vec2 PhysicsWorldModel::windPush(double force, double angle) {
    // The push points against the given direction: at angle 0 a force of 50 gives -50 along x and
    // nothing along y.
    const double a = finiteOr0(angle);
    return {-force * std::cos(a), -force * std::sin(a)};
}

void PhysicsWorldModel::dispatch(const std::string& type, NotificationBody data) {
    GameEvents event(type, std::move(data));
    dispatchEvent(event);
}

// --- bodies ---

void PhysicsWorldModel::addViewObjectToStage(const std::shared_ptr<platform::display::DisplayObject>& dob) {
    if (!dob)
        return;
    // The event goes out before the element is placed and before its adapter learns of this model,
    // so a receiver still sees the old coordinates.
    dispatch(GameEvents::ADD_OBJECT_TO_STAGE, dob);
    auto le = std::dynamic_pointer_cast<LevelElement>(dob);
    if (!le)
        return;
    if (auto record = le->elementModel()) {
        const auto p = record->position();
        le->setX(p.x);
        le->setY(p.y);
    }
    // shared_from_this() needs this model to be owned by a shared_ptr already; otherwise it
    // throws.
    if (auto adapter = le->adapter())
        adapter->setPhWorldModel(shared_from_this());
}

PhysicsWorldModel::BodyPtr PhysicsWorldModel::createCircle(const ElementPtr& le,
                                                           const std::shared_ptr<ILevelElementModel>& model,
                                                           std::optional<Point> coords) {
    if (!le || !model)
        return nullptr;
    // Only the width counts for a circle; the height is not looked at.
    const double r = le->widthStart() / 2;
    if (!usableSize(r)) {
        logLine("Error. PhysicsWorldModel: no usable size for '" + le->className() + "'");
        return nullptr;
    }
    return bodyStep(le, model, physics::Shape::circle(r), coords.value_or(Point{le->x(), le->y()}), "circle");
}

PhysicsWorldModel::BodyPtr PhysicsWorldModel::createPolygon(const ElementPtr& le,
                                                            const std::shared_ptr<ILevelElementModel>& model,
                                                            std::optional<Point> coords, double w, double h) {
    if (!le || !model)
        return nullptr;
    // 0 stands for "use the start size". A negative or NaN size passes these two tests and is
    // turned away by the check below.
    if (w == 0)
        w = le->widthStart();
    if (h == 0)
        h = le->heightStart();
    if (!usableSize(w) || !usableSize(h)) {
        logLine("Error. PhysicsWorldModel: no usable size for '" + le->className() + "'");
        return nullptr;
    }
    return bodyStep(le, model, physics::Shape::box(w, h), coords.value_or(Point{le->x(), le->y()}), "rect");
}

PhysicsWorldModel::BodyPtr PhysicsWorldModel::createTriangle(const ElementPtr& le,
                                                             const std::shared_ptr<ILevelElementModel>& model,
                                                             std::optional<Point> coords) {
    if (!le || !model)
        return nullptr;
    const double w = le->widthStart(), h = le->heightStart();
    if (!usableSize(w) || !usableSize(h)) {
        logLine("Error. PhysicsWorldModel: no usable size for '" + le->className() + "'");
        return nullptr;
    }
    // The tip is in the middle of the top edge and the base lies along the bottom. For 60 by 30
    // the centroid is therefore (30, 20), below the box's centre (30, 15).
    return bodyStep(le, model, physics::Shape::polygon({{w / 2, 0}, {w, h}, {0, h}}),
                    coords.value_or(Point{le->x(), le->y()}), "triangle");
}

PhysicsWorldModel::BodyPtr PhysicsWorldModel::createSpecialShapeBody(
    const ElementPtr& le, const std::shared_ptr<ILevelElementModel>& model,
    const std::vector<Vec2>& arrCoords) {
    if (!le || !model)
        return nullptr;
    // The points come from the caller and have no size test here; bodyStep() asks the shape itself
    // whether it can be used.
    return bodyStep(le, model, physics::Shape::polygon(arrCoords), Point{le->x(), le->y()}, "special");
}

PhysicsWorldModel::BodyPtr PhysicsWorldModel::bodyStep(const ElementPtr& le,
                                                       const std::shared_ptr<ILevelElementModel>& model,
                                                       physics::Shape shape, Point coords,
                                                       const std::string& form) {
    shape.with(model->material()).with(model->collisFilter());
    shape.asSensor(model->across());
    // Tested before the element is touched, so a refused shape leaves its body list and picture as
    // they were.
    if (auto problem = shape.problem(); !problem.empty()) {
        logLine("Error. PhysicsWorldModel: no body for '" + le->className() + "': " + problem);
        return nullptr;
    }
    // 1. The body of the record's type with its shape.
    // Re-centred: the shape is given about its centre of mass, worked out here exactly (the box's and the
    // triangle's centres have no rounding noise, which the engine's hull does not cope with).
    if (model->alignNeed())
        centreOnCentroid(shape);
    auto body = Body::create(model->phType());
    body->addShape(shape);
    // 2. The element's bodies.
    auto& bodies = le->arrBodies();
    // Without the flag the new body becomes the only entry. This has to come before the wind area
    // is made, because that one is appended and would be lost if the list were replaced
    // afterwards.
    if (le->needToAddMultiBodies())
        bodies.push_back(body);
    else
        bodies = {body};
    // 3. The wind area, from the element's place and size before the steps below.
    if (model->forceType() == "wind")
        createWindSensor(le, model);
    const double ws = le->widthStart(), hs = le->heightStart();
    // 4. Placement about the centre.
    if (model->correctPos()) {
        // A static circle keeps its pivot. Elsewhere a pivot coordinate is filled in only while it
        // is 0, so one chosen earlier survives.
        if (!(model->phType() == physics::BodyType::Static && form == "circle")) {
            if (le->pivotX() == 0)
                le->setPivotX(static_cast<float>(ws / 2));
            if (le->pivotY() == 0)
                le->setPivotY(static_cast<float>(hs / 2));
        }
        // Moves the picture alone; the body's coordinates were copied before the call and do not
        // follow.
        if (form == "triangle") {
            le->setX(static_cast<float>(le->x() + ws / 2));
            le->setY(static_cast<float>(le->y() + hs / 2));
        }
        // Turns the corner into the centre for the body: corner (100, 50) with a start size of 40
        // by 20 gives (120, 60). A resizable element's coordinates stay as given.
        if (!le->isResizable()) {
            coords.x += static_cast<float>(ws / 2);
            coords.y += static_cast<float>(hs / 2);
        }
    }
    // 5. and 6. Scale and rotation of the picture.
    le->setScaleX(static_cast<float>(model->scaleXcreated()));
    le->setScaleY(static_cast<float>(model->scaleYcreated()));
    double rotation = model->rotationCreated();
    if (std::isfinite(rotation)) {
        // A triangle's angle is rounded to the nearest whole degree, for picture and body alike:
        // 0.5 radians is about 28.65 degrees and becomes 29.
        if (form == "triangle")
            rotation = std::floor(rotation * 180 / kPi + 0.5) * kPi / 180;
        le->setRotation(static_cast<float>(rotation));
    } else {
        // NaN must not reach the body's angle below; the picture keeps the rotation it had.
        rotation = 0;
    }
    // 7. The body in space coordinates, naming its element.
    body->setPosition({coords.x, coords.y + SPACE_Y_OFFSET});
    // Linked before the body is announced, so a receiver of the event can already find the
    // element.
    setGraphic(body, le);
    body->setAngle(rotation);
    // 8. A part's picture is turned by its holder.
    if (le->isCompositePart())
        le->setRotation(0);
    // 9. A re-centred body stands at the centre of the box turned about its layout corner.
    if (model->alignNeed() && !le->isCompositePart())
        body->setPosition(body->position() + turnOffset(ws, hs, model->rotationCreated()));
    // 10. to 13.
    dispatch(GameEvents::ADD_PHYSIC_OBJECT_TO_SPACE, body);
    // By now the body has been announced. The element joins the world list before initSettings()
    // runs, so its adapter can count on both.
    le->addAdditionalElements();
    vecPhWorldElements_.push_back(le);
    if (auto adapter = le->adapter())
        adapter->initSettings();
    return body;
}

void PhysicsWorldModel::createWindSensor(const ElementPtr& le,
                                         const std::shared_ptr<ILevelElementModel>& model) {
    // Measures the current width and height, not the start size, which is why bodyStep() calls
    // this before it sets the scales.
    const double w = le->width(), h = le->height();
    if (!usableSize(w) || !usableSize(h)) {
        logLine("Error. PhysicsWorldModel: no wind area for '" + le->className() + "'");
        return;
    }
    const double a = finiteOr0(model->rotationCreated());
    auto sensor = Body::create(physics::BodyType::Static);
    sensor->addShape(physics::Shape::box(w, h).with(model->collisFilter()).asSensor());
    sensor->setAngle(a);
    // Linked as root only, so contacts with the area do not count as contacts with the element's
    // own body; sensorReactionWind() finds the element through this link.
    setRootLe(sensor, le);
    le->arrBodies().push_back(sensor);
    // The area lies one width back along its own axis, the side towards which windPush() blows.
    // With w = 200, angle 0 and the element at x = 500, it stands at x = 300.
    sensor->setPosition({le->x() - w * std::cos(a), le->y() - w * std::sin(a) + SPACE_Y_OFFSET});
    // A layout's instance name says whether it blows from the start; an element made during play keeps
    // what its maker set.
    if (!le->id().empty())
        le->setIncludeForce(le->id().find("_on") != std::string::npos);
    dispatch(GameEvents::ADD_PHYSIC_OBJECT_TO_SPACE, sensor);
}

void PhysicsWorldModel::createComposite(const ElementPtr& le,
                                        const std::shared_ptr<ILevelElementModel>& model) {
    if (!le || !model)
        return;
    // The parts are gathered in a list of their own before the holder takes them, so the walk over
    // the children is finished by then. Children that are not level elements are left out.
    std::vector<ElementPtr> parts;
    for (auto& child : le->getAllChildren())
        if (auto part = std::dynamic_pointer_cast<LevelElement>(child))
            parts.push_back(part);
    if (parts.empty())
        return;
    const Point cPos = model->position();
    auto holder = std::make_shared<platform::display::Sprite>();
    // The cast matters: a notification body is read back by its exact type, so a pointer to Sprite
    // would not be found by a receiver that asks for a DisplayObject.
    dispatch(GameEvents::ADD_OBJECT_TO_STAGE,
             std::static_pointer_cast<platform::display::DisplayObject>(holder));
    const double rotC = finiteOr0(model->rotationCreated());
    // Every part (the first included) is shifted by the same offset, and the whole device turns about
    // the holder's origin: bodies and pictures stay together.
    Vec2 o;
    if (model->correctPos())
        o = turnOffset(le->widthStart(), le->heightStart(), model->rotationCreated());
    holder->setX(static_cast<float>(cPos.x + o.x));
    holder->setY(static_cast<float>(cPos.y + o.y));
    // The holder's origin in space coordinates, the point about which the parts' bodies are turned
    // below.
    const Vec2 pivot{cPos.x + o.x, cPos.y + o.y + SPACE_Y_OFFSET};
    for (const auto& part : parts) {
        auto pm = part->elementModel();
        holder->addChild(part);
        vecPhWorldElements_.push_back(part);
        if (!pm) {
            logLine("Error: no element definition for " + part->className());
            continue;
        }
        // The picture is placed relative to the holder, while the body needs the full coordinates,
        // with the device's place and offset added.
        const Point pPos = pm->position();
        part->setX(pPos.x);
        part->setY(pPos.y);
        const Point coords{static_cast<float>(cPos.x + o.x + pPos.x),
                           static_cast<float>(cPos.y + o.y + pPos.y)};
        const std::size_t before = part->arrBodies().size();
        const auto form = pm->form();
        if (form == "rect") {
            createPolygon(part, pm, coords);
        } else if (form == "circle") {
            createCircle(part, pm, coords);
            part->setRotation(static_cast<float>(part->rotation() - finiteOr0(pm->rotationCreated())));
        } else if (form == "triangle") {
            createTriangle(part, pm, coords);
        }
        (void)before;
        // A body is carried round the pivot and also turned itself, as if fixed to the device: one
        // 100 to the right of the pivot ends up 100 below it after a quarter turn.
        if (rotC != 0) {
            for (const auto& body : part->arrBodies()) {
                if (graphicOf(body) != part)
                    continue;
                body->setPosition(pivot + turn(body->position() - pivot, rotC));
                body->setAngle(body->angle() + rotC);
            }
        }
        // A part that can move is put on the stage itself, so the holder's turn no longer applies
        // to it. That call also sets the picture to the record's position, which is relative to
        // the holder; the lines below therefore place it anew from its body.
        if (pm->phType() != physics::BodyType::Static) {
            addViewObjectToStage(part);
            // The picture follows its body from the next tick on; until then it stands where the body is.
            if (!part->arrBodies().empty()) {
                const auto& body = part->arrBodies().front();
                part->setX(static_cast<float>(body->position().x + part->pOffSet().x));
                part->setY(static_cast<float>(body->position().y - SPACE_Y_OFFSET + part->pOffSet().y));
                part->setRotation(static_cast<float>(body->angle()));
            }
        }
    }
    // Static parts stay in the holder and get their turn from it; their bodies were turned in the
    // loop.
    holder->setRotation(static_cast<float>(rotC));
    if (auto adapter = le->adapter())
        adapter->installationCompositeElement();
    le->addAdditionalElements();
    vecPhWorldElements_.push_back(le);
}

PhysicsWorldModel::BodyPtr PhysicsWorldModel::createSimplePolygon(
    const ElementPtr& le, double width, double height, double X, double Y, double rotation,
    std::optional<physics::Material> material, physics::BodyType bodyType, bool across, bool align) {
    if (!le)
        return nullptr;
    auto shape =
        physics::Shape::box(width, height).with(material.value_or(physics::Material{})).asSensor(across);
    if (auto problem = shape.problem(); !problem.empty() || !std::isfinite(X) || !std::isfinite(Y)) {
        logLine("Error. PhysicsWorldModel: no simple polygon for '" + le->className() + "'");
        return nullptr;
    }
    auto body = Body::create(bodyType);
    body->addShape(shape);
    // Centred before it is placed, so that X and Y then name the centre of mass.
    if (align)
        body->alignToCentreOfMass();
    body->setPosition({X, Y + SPACE_Y_OFFSET});
    body->setAngle(finiteOr0(rotation));
    le->arrBodies().push_back(body);
    // Linked as root only, so graphicOf() does not report this element for the extra body.
    setRootLe(body, le);
    dispatch(GameEvents::ADD_PHYSIC_OBJECT_TO_SPACE, body);
    return body;
}

PhysicsWorldModel::BodyPtr PhysicsWorldModel::worldAnchor() {
    // Made at the first call and reused afterwards, but announced at each call.
    if (!worldAnchor_)
        worldAnchor_ = Body::create(physics::BodyType::Static);
    dispatch(GameEvents::ADD_PHYSIC_OBJECT_TO_SPACE, worldAnchor_);
    return worldAnchor_;
}

void PhysicsWorldModel::removeObjectFromList(const ElementPtr& le, bool destroy) {
    if (!le)
        return;
    if (std::find(vecPhWorldElements_.begin(), vecPhWorldElements_.end(), le) == vecPhWorldElements_.end())
        return;
    if (destroy)
        le->destroy(true);
}

void PhysicsWorldModel::removeAllObjects() {
    // Both lists are moved into locals and emptied first, so code that runs during the removal
    // finds no old entries and cannot disturb the loops. Joints go before the elements whose
    // bodies they hold.
    const auto joints = std::move(vecPhConstraint_);
    vecPhConstraint_ = {};
    for (const auto& joint : joints)
        if (joint && joint->space())
            joint->space()->remove(joint);
    const auto elements = std::move(vecPhWorldElements_);
    vecPhWorldElements_ = {};
    for (const auto& le : elements) {
        if (!le)
            continue;
        // Set before destroy(), so the element can tell a level change from being destroyed in
        // play.
        le->setClearedByChangeLevel(true);
        le->destroy(true);
    }
}

// --- resizing ---

void PhysicsWorldModel::replaceWithBox(const BodyPtr& body, double w, double h, std::optional<Point> pOff) {
    auto le = graphicOf(body);
    auto model = le ? le->elementModel() : nullptr;
    if (!le || !model)
        return;
    // The new shape is tested before the body is changed, so an unusable size leaves everything as
    // it was.
    auto shape = physics::Shape::box(w, h).with(model->material()).with(model->collisFilter());
    if (!shape.problem().empty())
        return;
    // The body itself is reshaped, so the joints on it keep holding it (and it stays the element's, for
    // touches and contacts): it becomes what a fresh body of the definition would be, a rectangle with its
    // top-left corner on the origin, at rest, free to move but not to turn.
    body->replaceShapes({shape});
    if (model->alignNeed())
        body->alignToCentreOfMass();
    body->setType(model->phType());
    body->setMovementLocked(false);
    body->setVelocity({0, 0});
    body->setAngularVelocity(0);
    auto& bodies = le->arrBodies();
    // Put in front, because other methods take the first entry as the element's main body.
    if (std::find(bodies.begin(), bodies.end(), body) == bodies.end())
        bodies.insert(bodies.begin(), body);
    const Point off = pOff.value_or(Point{});
    // The picture is shifted first and the body then placed from it, so the two agree whatever
    // position the body had before.
    le->setX(le->x() + off.x);
    le->setY(le->y() + off.y);
    body->setPosition({le->x(), le->y() + SPACE_Y_OFFSET});
    body->setAngle(0);
    dispatch(GameEvents::ADD_PHYSIC_OBJECT_TO_SPACE, body);
    body->setRotationLocked(true);
}

void PhysicsWorldModel::correctSizeBox(const BodyPtr& body, double w, double h, std::optional<Point> pOff,
                                       bool) {
    replaceWithBox(body, w, h, pOff);
}

void PhysicsWorldModel::correctSizeRect(const BodyPtr& body, double w, double h, std::optional<Point> pOff,
                                        bool) {
    replaceWithBox(body, w, h, pOff);
}

void PhysicsWorldModel::correctSizeCircle(const BodyPtr& body, double r, bool, std::optional<Point> pOff) {
    auto le = graphicOf(body);
    auto model = le ? le->elementModel() : nullptr;
    if (!le || !model)
        return;
    // A radius over the limit falls to 2 below it: with a largest width of 100, 60 becomes 48. The
    // start size is applied last and so wins: with a start width of 40, 15 becomes 20.
    if (r > le->widthMax() / 2)
        r = le->widthMax() / 2 - 2;
    if (r < le->widthStart() / 2)
        r = le->widthStart() / 2;
    auto shape = physics::Shape::circle(r).with(model->material()).with(model->collisFilter());
    if (!shape.problem().empty())
        return;
    body->replaceShapes({shape});
    le->setPivot(static_cast<float>(le->widthMax() / 2), static_cast<float>(le->heightMax() / 2));
    if (pOff)
        body->setPosition(body->position() + Vec2{pOff->x, pOff->y});
}

// --- reactions ---

void PhysicsWorldModel::activate(const ElementPtr& le, bool withRoot) {
    if (!le)
        return;
    // The part's own adapter comes first, then the one of the device it belongs to. An element
    // without an adapter is simply passed over.
    if (auto adapter = le->adapter())
        adapter->activateElement();
    if (withRoot && le->isCompositePart())
        if (auto root = std::dynamic_pointer_cast<LevelElement>(le->compositeRoot()))
            if (auto adapter = root->adapter())
                adapter->activateElement();
}

void PhysicsWorldModel::collisionReactionImpuls(const BodyPtr& body1, const BodyPtr& body2) {
    if (!body1 || !body2)
        return;
    auto e2 = graphicOf(body2);
    // Only a moving body bounces; the other side is activated and the sound plays either way.
    if (body1->type() == physics::BodyType::Dynamic) {
        // The kick points away from the other element's upper side. Mass 25 gives 3000: straight
        // up against a level element, and (3000, 0) against one turned by a quarter circle.
        // Without an element the angle counts as 0.
        const double m = bounceImpulse(body1->mass());
        const double r2 = e2 ? finiteOr0(e2->rotation()) : 0;
        dispatch(GameEvents::APPLY_IMPULSE, ImpulseRequest{body1, turn({0, -m}, r2)});
    }
    activate(e2, false);
    EffectSounds::play("AssetSound12");
}

void PhysicsWorldModel::reactionRemove(const BodyPtr& body1, const BodyPtr&) {
    auto e1 = graphicOf(body1);
    if (!e1)
        return;
    // An adapter decides for itself what happens; only an element without one is destroyed here.
    if (auto adapter = e1->adapter())
        adapter->activateElement();
    else
        e1->destroy(true);
}

void PhysicsWorldModel::includeElement(const ElementPtr& le) {
    if (le)
        le->setIncludeForce(true);
}

void PhysicsWorldModel::activateElement(const ElementPtr& le) {
    activate(le, true);
}

void PhysicsWorldModel::simpleCollisionReaction(const ElementPtr& le) {
    if (le)
        if (auto adapter = le->adapter())
            adapter->update(true);
}

void PhysicsWorldModel::sensorReactionWind(const BodyPtr& body1, const BodyPtr& body2) {
    if (!body1 || !body2 || body1->type() != physics::BodyType::Dynamic)
        return;
    auto w = rootLeOf(body2);
    if (!w)
        return;
    // Wind that is off still sends its event, with a push of 0.
    const double force = w->includeForce() ? WIND_FORCE : 0;
    // The direction is taken from the area's body, not from the element's picture.
    const Vec2 push = windPush(force, body2->angle());
    dispatch(GameEvents::APPLY_FORCE_WING, WindForceRequest{body1, push.x, push.y});
}

void PhysicsWorldModel::sensorReactionExplosion(const BodyPtr& body1, const BodyPtr& body2) {
    if (!body1 || !body2 || body1->type() != physics::BodyType::Dynamic)
        return;
    auto x = rootLeOf(body2);
    auto e1 = graphicOf(body1);
    // The blast is sent even if either element is gone. Its centre is then the sensor's own
    // position, which already is in space coordinates; the element's y needs the offset added.
    dispatch(GameEvents::APPLY_FORCE_EXPLOSION,
             ExplosionForceRequest{
                 body1, x,
                 Vec2{x ? x->x() : body2->position().x, x ? x->y() + SPACE_Y_OFFSET : body2->position().y}});
    // The exploding element does not react to its own blast, though its body has been sent the
    // force.
    if (!e1 || e1 == x)
        return;
    const double d = (body1->position() - body2->position()).length();
    // The distance is stored before the adapters are called, so their reaction can read it. An
    // element that has already exploded keeps its old value.
    if (!e1->hasExploded())
        e1->setExpDistCurrent(d);
    if (x && !x->hasExploded())
        x->setExpDistCurrent(d);
    if (auto adapter = e1->adapter())
        adapter->explosionReaction();
    if (e1->isCompositePart())
        if (auto root = std::dynamic_pointer_cast<LevelElement>(e1->compositeRoot()))
            if (auto adapter = root->adapter())
                adapter->explosionReaction();
}

PhysicsWorldModel::BodyPtr PhysicsWorldModel::createExplosion(const ElementPtr& le, int radius,
                                                              std::optional<Point> p, double power) {
    if (!le)
        return nullptr;
    auto shape = physics::Shape::circle(radius).asSensor();
    if (!shape.problem().empty())
        return nullptr;
    auto body = Body::create(physics::BodyType::Static);
    setRootLe(body, le);
    // A power of 0 or one that is not finite leaves the element's own setting in place.
    if (power != 0 && std::isfinite(power))
        le->setExplosionPower(power);
    body->addShape(shape);
    le->arrBodies().push_back(body);
    // A given point is used as it is and so must be in space coordinates; only the element's own
    // place gets the offset.
    const Point at = p.value_or(Point{le->x(), static_cast<float>(le->y() + SPACE_Y_OFFSET)});
    body->setPosition({at.x, at.y});
    dispatch(GameEvents::ADD_PHYSIC_OBJECT_TO_SPACE, body);
    return body;
}

void PhysicsWorldModel::releaseJointInLevelElement(const ElementPtr& le) {
    if (!le)
        return;
    // Only the first joint of each list is switched off, and it stays in its list and space.
    for (auto* list : {&le->arrAngleJoinsWithRatio(), &le->arrWeldJoints(), &le->arrPivotJoints()})
        if (!list->empty() && list->front())
            list->front()->setEnabled(false);
    auto clip = le->content();
    // The release picture is shown only when a frame is set and lies below the clip's frame count.
    if (!le->arrPivotJoints().empty() && le->releaseFrame() != 0 && clip &&
        le->releaseFrame() < clip->numFrames())
        le->setFrame(le->releaseFrame());
}

void PhysicsWorldModel::releaseAllJointsForBody(const BodyPtr& body) {
    if (!body)
        return;
    // A copy, because taking a joint out of the space may change the body's own list during the
    // loop. A body without joints ends here, and its adapter is not told.
    const auto joints = body->joints();
    if (joints.empty())
        return;
    for (const auto& joint : joints) releaseJoint(joint);
    if (auto root = rootLeOf(body))
        if (auto adapter = root->adapter())
            adapter->update(body);
}

void PhysicsWorldModel::createCannonShoot(const BodyPtr& body1, bool isRightSide) {
    if (!body1)
        return;
    auto t = graphicOf(body1);
    if (!t)
        return;
    const double r = finiteOr0(body1->angle());
    const double bw = body1->bounds().width();
    const double c = std::cos(r), s = std::sin(r);
    // The muzzle is measured from the trunk's body, in space coordinates (170 below the picture's).
    const double x = body1->position().x, y = body1->position().y;
    Vec2 recoil, shell, muzzle;
    // Recoil and shell go in opposite directions along the barrel. At angle 0 with a body 100
    // wide, the right muzzle is at x + 50 - 10 = x + 40 and the left one at x - 50 - 35 = x - 85,
    // both at height y.
    if (isRightSide) {
        recoil = {-CANNON_RECOIL * c, -CANNON_RECOIL * s};
        shell = {CANNON_SHELL * c, CANNON_SHELL * s};
        muzzle = {x + bw / 2 - 10 * c, y + bw * s};
    } else {
        recoil = {CANNON_RECOIL * c, CANNON_RECOIL * s};
        shell = {-CANNON_SHELL * c, -CANNON_SHELL * s};
        muzzle = {x - bw / 2 - 35 * c, y - 40 * s};
    }
    dispatch(GameEvents::APPLY_IMPULSE, ImpulseRequest{body1, recoil});
    // Cleared first, so that an entry left by an earlier shot cannot be taken for the new shell
    // when none is made. The result is read right after the notification, so this relies on its
    // being handled before the call returns.
    t->params().erase("lastCreatedEl");
    PhysicsElementRequest request;
    request.leClass = "LevelElementShellCannon";
    // The request wants picture coordinates, so the space offset is taken off again, and the shell
    // starts 60 higher.
    request.pCoords = Point{static_cast<float>(muzzle.x), static_cast<float>(muzzle.y - 60 - SPACE_Y_OFFSET)};
    request.leBy = t;
    appFacade.sendNotification("create_physics_level_element", request);
    auto it = t->params().find("lastCreatedEl");
    if (it == t->params().end())
        return;
    // Found only if stored as exactly this type. The pointer is weak, so the shell may be gone
    // already; then no kick is sent.
    const auto* made = it->second.as<std::weak_ptr<IViewObject>>();
    auto shellEl = made ? std::dynamic_pointer_cast<LevelElement>(made->lock()) : nullptr;
    if (!shellEl || shellEl->isDead())
        return;
    if (shellEl->arrBodies().empty()) {
        logLine("Error. PhysicsWorldModel: the cannon's shell has no body; it is not kicked");
        return;
    }
    dispatch(GameEvents::APPLY_IMPULSE, ImpulseRequest{shellEl->arrBodies().front(), shell});
}

void PhysicsWorldModel::createLevelElementByParams(const std::string& newLeId, const ElementPtr& leFrom,
                                                   Point pCoords, bool included, double impulsePow) {
    if (!leFrom)
        return;
    // Read before the notification, so the new element's rotation and the direction of its impulse
    // come from the same angle, even if the maker turns meanwhile.
    const double r = leFrom->rotation();
    leFrom->params().erase("lastCreatedEl");
    PhysicsElementRequest request;
    request.leClass = newLeId;
    request.pCoords = pCoords;
    request.leBy = leFrom;
    request.included = included;
    request.rotation = r;
    appFacade.sendNotification("create_physics_level_element", request);
    // The new element is looked up only to be kicked, in the maker's direction: with angle 0 the
    // impulse is (impulsePow, 0), and after a quarter turn it points down.
    if (impulsePow == 0)
        return;
    auto it = leFrom->params().find("lastCreatedEl");
    if (it == leFrom->params().end())
        return;
    if (const auto* made = it->second.as<std::weak_ptr<IViewObject>>())
        if (auto el = std::dynamic_pointer_cast<LevelElement>(made->lock());
            el && !el->isDead() && !el->arrBodies().empty())
            dispatch(GameEvents::APPLY_IMPULSE,
                     ImpulseRequest{el->arrBodies().front(),
                                    {impulsePow * std::cos(r), impulsePow * std::sin(r)}});
}

void PhysicsWorldModel::teleportBody(const BodyPtr& body1, const BodyPtr& body2) {
    auto e1 = graphicOf(body1);
    auto e2 = graphicOf(body2);
    if (!e1 || !e2)
        return;
    auto isTeleport = [](const ElementPtr& e) {
        return e->className().find("LevelElementTeleport") != std::string::npos;
    };
    // The order of the two bodies does not matter. If both are teleports, the second one acts and
    // the first is carried.
    ElementPtr tp = isTeleport(e2) ? e2 : e1;
    ElementPtr carried = tp == e2 ? e1 : e2;
    // A body on its way touches teleports again; without this test each contact would start
    // another transfer.
    if (carried->isTeleporting())
        return;
    auto adapter = tp->adapter();
    if (!adapter)
        return;
    TeleportRequest request;
    // The adapter gets a list of its own with strong pointers, so the elements last while it
    // works, even if the world's list changes.
    for (const auto& el : vecPhWorldElements_)
        if (el && !el->isDead())
            request.vec.push_back(el);
    request.secEl = carried;
    adapter->update(request);
}
