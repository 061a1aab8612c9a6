#pragma once

#include <string>
#include <vector>

#include "model/ElementGroup.h"
#include "model/IModel.h"
#include "platform/display/Point.h"
#include "platform/physics/Body.h"
#include "platform/physics/Filter.h"
#include "platform/physics/Material.h"

// What the gameplay core writes into and reads from an element record (the element definitions give
// the full record). The level builder writes the layout transform, the run-time element command the
// position and rotation, the effect commands read correctPos.
//
// Contract for implementers: position() is the record's own point (each copy has its own); a rotation
// that was never written reads as NaN.
class ILevelElementModel : public virtual IModel {
  public:
    virtual void setScaleXcreated(double v) = 0;
    virtual void setScaleYcreated(double v) = 0;
    virtual void setWidthCreated(double v) = 0;
    virtual void setHeightCreated(double v) = 0;
    virtual platform::display::Point position() const = 0;
    virtual void setPosition(platform::display::Point p) = 0;
    virtual double rotationCreated() const = 0;
    virtual void setRotationCreated(double radians) = 0;
    virtual bool correctPos() const = 0;

    // --- what the physics world reads to embody the element ---
    virtual platform::physics::BodyType phType() const = 0;
    // "rect", "circle", "triangle" or "composite".
    virtual std::string form() const = 0;
    virtual platform::physics::Material material() const = 0;
    virtual platform::physics::Filter collisFilter() const = 0;
    virtual bool alignNeed() const = 0;
    // Its shapes are sensors.
    virtual bool across() const = 0;
    // "wind" for an element that blows.
    virtual std::string forceType() const = 0;
    virtual double scaleXcreated() const = 0;
    virtual double scaleYcreated() const = 0;
    // The layout size; NaN or 0 when the layout gives none.
    virtual double widthCreated() const = 0;
    virtual double heightCreated() const = 0;
    virtual const std::vector<ElementGroup>& arrFilterCollisionGroups() const = 0;
    virtual const std::vector<ElementGroup>& arrFilterSensorGroups() const = 0;
    // The reactions of the group that matched last (written by the physics world's contact scan).
    virtual const std::vector<std::string>& arrCollisionReactions() const = 0;
    virtual void setArrCollisionReactions(std::vector<std::string> names) = 0;
    virtual const std::vector<std::string>& arrSensorReactions() const = 0;
    virtual void setArrSensorReactions(std::vector<std::string> names) = 0;
};
