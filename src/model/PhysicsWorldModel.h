#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/IPhysicsWorldModel.h"
#include "model/Model.h"
#include "model/NotificationBody.h"
#include "platform/display/Point.h"
#include "platform/physics/Body.h"
#include "platform/physics/Material.h"
#include "platform/physics/Shape.h"
#include "platform/physics/Vec2.h"

class ILevelElementModel;
class IViewObject;
class LevelElement;

// A body's element and that element's record as contact matching reads them (PhysicsWorldModel::
// contactElementOf): without a share of either, so good only while nothing can drop the element (the
// reader holds it, or no reaction has run since it was read). Both null when the body names no element;
// the record null when the element has none.
struct ContactElement {
    LevelElement* element = nullptr;
    ILevelElementModel* record = nullptr;
    bool graphic = false;  // the element is the body's picture element, not its root element
};

namespace platform::display {
class DisplayObject;
}
namespace platform::physics {
class Joint;
}

// The physics world's model: it gives level elements their bodies, runs the contact reactions and the
// effects the behaviour adapters ask for, and keeps the level's element and joint lists. It never touches
// the space: it asks its view through events (GameEvents) to add and remove bodies and joints and to apply
// impulses, so every change of the space happens between steps.
//
// Coordinates: bodies live in space coordinates, which are play-field coordinates 170 units lower.
//
// Bodies name their element weakly: as picture element (graphicOf: main bodies, composite parts, resized
// bodies) or as root element (rootLeOf: wind and blast sensors, simple polygons such as rope pieces). A
// body the model did not make, or whose element is gone, names none.
//
// Ownership: vecPhWorldElements holds the level's elements (an element once per body step, a composite
// part once more) until removeAllObjects destroys them; destroyed elements stay listed but are skipped by
// every search.
class PhysicsWorldModel : public Model,
                          public IPhysicsWorldModel,
                          public std::enable_shared_from_this<PhysicsWorldModel> {
  public:
    using Body = platform::physics::Body;
    using BodyPtr = std::shared_ptr<Body>;
    using ElementPtr = std::shared_ptr<LevelElement>;
    using Point = platform::display::Point;

    static constexpr double SPACE_Y_OFFSET = 170;
    static constexpr double WIND_FORCE = 130;
    static constexpr double CANNON_RECOIL = 10000;
    static constexpr double CANNON_SHELL = 75000;

    // --- bodies and lists ---
    // Destroys the first listed entry that is the element (it stays listed); nothing for one not listed.
    void removeObjectFromList(const ElementPtr& levelElement, bool destroy);
    // The body step with the form's shape; coords default to the element's x and y, w and h (polygon)
    // to widthStart and heightStart. A size that is not a positive finite number is logged and makes no
    // body. Returns the body made, or null.
    BodyPtr createCircle(const ElementPtr& le, const std::shared_ptr<ILevelElementModel>& model,
                         std::optional<Point> coords = std::nullopt);
    BodyPtr createPolygon(const ElementPtr& le, const std::shared_ptr<ILevelElementModel>& model,
                          std::optional<Point> coords = std::nullopt, double w = 0, double h = 0);
    BodyPtr createTriangle(const ElementPtr& le, const std::shared_ptr<ILevelElementModel>& model,
                           std::optional<Point> coords = std::nullopt);
    BodyPtr createSpecialShapeBody(const ElementPtr& le, const std::shared_ptr<ILevelElementModel>& model,
                                   const std::vector<platform::physics::Vec2>& arrCoords);
    // The parts of a composite element get their bodies, placed and turned with the composite.
    void createComposite(const ElementPtr& le, const std::shared_ptr<ILevelElementModel>& model);
    // A rect body of the given type and material at (X, Y + 170), turned, with `le` as its root element,
    // appended to le's bodies and put into the space.
    BodyPtr createSimplePolygon(const ElementPtr& le, double width, double height, double X, double Y,
                                double rotation, std::optional<platform::physics::Material> material,
                                platform::physics::BodyType bodyType, bool across, bool align);
    // A static body without shapes at the space's origin, put into the space (again, after the space was
    // emptied) at every call: what joints pin bodies to the world with.
    BodyPtr worldAnchor();
    // Shows the object on the view; a level element then stands at its record's position and its adapter
    // gets this model.
    void addViewObjectToStage(const std::shared_ptr<platform::display::DisplayObject>& dob);
    // Takes the listed joints out of the space and destroys every listed element (clearedByChangeLevel
    // set); both lists become empty.
    void removeAllObjects();

    // --- reactions and effects ---
    void releaseJointInLevelElement(const ElementPtr& le);
    void releaseAllJointsForBody(const BodyPtr& body);
    void collisionReactionImpuls(const BodyPtr& body1, const BodyPtr& body2);
    void reactionRemove(const BodyPtr& body1, const BodyPtr& body2);
    void sensorReactionWind(const BodyPtr& body1, const BodyPtr& body2);
    void sensorReactionExplosion(const BodyPtr& body1, const BodyPtr& body2);
    BodyPtr createExplosion(const ElementPtr& le, int radius, std::optional<Point> p = std::nullopt,
                            double power = 0);
    void includeElement(const ElementPtr& le);
    void activateElement(const ElementPtr& le);
    void simpleCollisionReaction(const ElementPtr& le);
    void createCannonShoot(const BodyPtr& body1, bool isRightSide = true);
    void teleportBody(const BodyPtr& body1, const BodyPtr& body2);
    void createLevelElementByParams(const std::string& newLeId, const ElementPtr& leFrom, Point pCoords,
                                    bool included, double impulsePow = 0);

    // --- resizing ---
    // Box and rect: the body becomes one w by h rectangle with its top-left corner on its origin (the
    // definition's material, filter and type), at rest, free to move but not to turn, at the element's
    // position moved by pOff (plus 170 on y) with angle 0. The body stays the same, so its joints hold on.
    // Circle: one circle of radius r about the origin, at most widthMax / 2 (beyond: widthMax / 2 - 2) and
    // at least widthStart / 2; the element's pivot becomes the middle of its picture.
    void correctSizeBox(const BodyPtr& body, double w = 0, double h = 0,
                        std::optional<Point> pOff = std::nullopt, bool isEndResize = false);
    void correctSizeRect(const BodyPtr& body, double w = 0, double h = 0,
                         std::optional<Point> pOff = std::nullopt, bool isEndResize = false);
    void correctSizeCircle(const BodyPtr& body, double r = 0, bool isIncreases = true,
                           std::optional<Point> pOff = std::nullopt);

    // Sends a model event to the view.
    void dispatch(const std::string& type, NotificationBody data = {});

    std::vector<ElementPtr>& vecPhWorldElements() { return vecPhWorldElements_; }
    void setVecPhWorldElements(std::vector<ElementPtr> v) { vecPhWorldElements_ = std::move(v); }
    std::vector<std::shared_ptr<platform::physics::Joint>>& vecPhConstraint() { return vecPhConstraint_; }
    void setVecPhConstraint(std::vector<std::shared_ptr<platform::physics::Joint>> v) {
        vecPhConstraint_ = std::move(v);
    }

    // --- body links ---
    ElementPtr graphicOf(const BodyPtr& body) const;
    ElementPtr rootLeOf(const BodyPtr& body) const;
    void setGraphic(const BodyPtr& body, const ElementPtr& le);
    void setRootLe(const BodyPtr& body, const ElementPtr& le);

    // A body's element and its record as contact matching reads them, for every contact of every step.
    ContactElement contactGraphicOf(const Body& body) const {
        const BodyLink* link = findLink(body);
        if (!link || link->graphic.expired())
            return {};
        return {link->graphicSeen, link->graphicRecord, true};
    }
    // The picture element, or else the root element.
    ContactElement contactElementOf(const Body& body) const {
        const BodyLink* link = findLink(body);
        if (!link)
            return {};
        if (!link->graphic.expired())
            return {link->graphicSeen, link->graphicRecord, true};
        if (!link->rootLe.expired())
            return {link->rootLeSeen, link->rootLeRecord, false};
        return {};
    }

    // R(a)(w/2, h/2) - (w/2, h/2): how far the centre of a w by h box moves when the box turns by a about
    // its top-left corner; a component that is not a number counts as 0.
    static platform::physics::Vec2 turnOffset(double w, double h, double a);
    // The bounce of "impulse": 1000 more for every whole 10 of mass.
    static double bounceImpulse(double mass);
    // The wind's push on a body in the wind area of an element turned by `angle`: away from the element
    // through its area.
    static platform::physics::Vec2 windPush(double force, double angle);

  private:
    // Kept on the body itself (Body::gameData), so that a lookup, made for every contact of every step,
    // is a read of the body; the model's number tells its own links from another model's.
    struct BodyLink {
        std::uint64_t model = 0;
        std::weak_ptr<LevelElement> graphic;
        std::weak_ptr<LevelElement> rootLe;
        // The same elements unshared, which hold while the weak links have not expired, and their records
        // (an element keeps the record it was made with).
        LevelElement* graphicSeen = nullptr;
        LevelElement* rootLeSeen = nullptr;
        ILevelElementModel* graphicRecord = nullptr;
        ILevelElementModel* rootLeRecord = nullptr;
    };
    BodyPtr bodyStep(const ElementPtr& le, const std::shared_ptr<ILevelElementModel>& model,
                     platform::physics::Shape shape, Point coords, const std::string& form);
    void createWindSensor(const ElementPtr& le, const std::shared_ptr<ILevelElementModel>& model);
    void replaceWithBox(const BodyPtr& body, double w, double h, std::optional<Point> pOff);
    void activate(const ElementPtr& le, bool withRoot);
    BodyLink& linkOf(const BodyPtr& body);
    const BodyLink* findLink(const BodyPtr& body) const { return body ? findLink(*body) : nullptr; }
    const BodyLink* findLink(const Body& body) const {
        const auto* link = static_cast<const BodyLink*>(body.gameData());
        return link && link->model == number_ ? link : nullptr;
    }

    static std::uint64_t nextNumber();

    std::vector<ElementPtr> vecPhWorldElements_;
    std::vector<std::shared_ptr<platform::physics::Joint>> vecPhConstraint_;
    std::uint64_t number_ = nextNumber();
    BodyPtr worldAnchor_;
};
