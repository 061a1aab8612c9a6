#pragma once

#include <string>
#include <vector>

#include "model/ElementGroup.h"
#include "model/IModel.h"
#include "model/ReactionGroups.h"
#include "platform/display/Point.h"
#include "platform/physics/Body.h"
#include "platform/physics/Filter.h"
#include "platform/physics/Material.h"

// The element record: the definition of an element kind (body type, form, material, groups with their
// reactions, options) and the transform with which one element was placed. Getters are named after the
// property, setters "set" + the property.
//
// Contract for implementers:
// - position() is the record's own point, and both group lists and both reaction lists are the record's
//   own values: a copy never shares anything that a write to it could change in the template.
// - Unset numbers read as NaN: rotationCreated, widthCreated and heightCreated of a template, expDist of a
//   definition that gives none. No other setter lets a non-finite value in: a scale or a position that is
//   not finite is refused (the old value stays); a rotation or size that is not finite leaves it unset.
class ILevelElementModel : public virtual IModel {
  public:
    virtual platform::physics::BodyType phType() const = 0;
    virtual void setPhType(platform::physics::BodyType v) = 0;
    // The element class name the record belongs to ("LevelElementBall"), not the element's instance name.
    virtual const std::string& id() const = 0;
    virtual void setId(std::string v) = 0;
    // "rect", "circle", "triangle" or "composite"; empty: no body.
    virtual const std::string& form() const = 0;
    virtual void setForm(std::string v) = 0;
    virtual const platform::physics::Material& material() const = 0;
    virtual void setMaterial(const platform::physics::Material& v) = 0;
    virtual const platform::physics::Filter& collisFilter() const = 0;
    virtual void setCollisFilter(const platform::physics::Filter& v) = 0;
    virtual platform::display::Point position() const = 0;
    virtual void setPosition(platform::display::Point p) = 0;
    virtual double rotationCreated() const = 0;  // radians
    virtual void setRotationCreated(double radians) = 0;
    virtual double scaleYcreated() const = 0;
    virtual void setScaleYcreated(double v) = 0;
    virtual double scaleXcreated() const = 0;
    virtual void setScaleXcreated(double v) = 0;
    virtual bool alignNeed() const = 0;
    virtual void setAlignNeed(bool v) = 0;
    virtual bool correctPos() const = 0;
    virtual void setCorrectPos(bool v) = 0;
    // The reactions of the collision group that matched last (empty until one has).
    virtual const std::vector<std::string>& arrCollisionReactions() const = 0;
    virtual void setArrCollisionReactions(std::vector<std::string> v) = 0;
    // "wind" or empty.
    virtual const std::string& forceType() const = 0;
    virtual void setForceType(std::string v) = 0;
    // The reactions of the sensor group that matched last.
    virtual const std::vector<std::string>& arrSensorReactions() const = 0;
    virtual void setArrSensorReactions(std::vector<std::string> v) = 0;
    virtual const std::vector<ElementGroup>& arrFilterCollisionGroups() const = 0;
    virtual void setArrFilterCollisionGroups(std::vector<ElementGroup> v) = 0;
    virtual const std::vector<ElementGroup>& arrFilterSensorGroups() const = 0;
    virtual void setArrFilterSensorGroups(std::vector<ElementGroup> v) = 0;
    // The two kinds of groups with their reaction lists, as contact matching reads and writes them: the
    // lists above are theirs.
    virtual ReactionGroups& collisionReactionGroups() = 0;
    virtual const ReactionGroups& collisionReactionGroups() const = 0;
    virtual ReactionGroups& sensorReactionGroups() = 0;
    virtual const ReactionGroups& sensorReactionGroups() const = 0;
    // "left", "right", "center" or empty.
    virtual const std::string& jointSide() const = 0;
    virtual void setJointSide(std::string v) = 0;
    virtual double heightCreated() const = 0;
    virtual void setHeightCreated(double v) = 0;
    virtual double widthCreated() const = 0;
    virtual void setWidthCreated(double v) = 0;
    // 1: the element's shapes are sensors that other bodies pass through.
    virtual int across() const = 0;
    virtual void setAcross(int v) = 0;
    // Non-zero: a rope end that reaches the element attaches to it.
    virtual int connectToChain() const = 0;
    virtual void setConnectToChain(int v) = 0;
    // The largest blast distance that still opens a safe; NaN fails every test.
    virtual double expDist() const = 0;
    virtual void setExpDist(double v) = 0;

    // Takes every property of the template except widthCreated and heightCreated, which stay as they are.
    // A null template changes nothing.
    virtual void copy(const ILevelElementModel* templ) = 0;
};
