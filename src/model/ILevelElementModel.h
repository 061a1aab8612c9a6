#pragma once

#include "model/IModel.h"
#include "platform/display/Point.h"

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
};
