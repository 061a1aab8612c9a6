#pragma once

#include <cmath>
#include <limits>
#include <memory>

#include "view/levelElements/settings/AdapterLevelElement.h"

namespace platform::physics {
class Body;
}

// What the three resizable blocks (boxes, rectangles, circles) share. A tap starts a resize when none
// runs: the block grows from its layout size (widthStart x heightStart) to its picture's size (widthMax x
// heightMax) or shrinks back, one picture frame per tick, while the physics world reshapes its body (the
// body keeps its joints). The first tap grows; "AssetSound14" plays when a growth starts, "AssetSound18"
// when a shrink starts. A block whose instance name holds "_on" starts grown, silently, after one tick.
//
// The pivot taken at activation: a remembered pivot with an x or a y of 0 counts as not remembered, so the
// present pivot is taken again (a box, whose pivot y is 0, takes it at every tap).
class AdapterLevelElementResizable : public AdapterLevelElement {
  public:
    using AdapterLevelElement::AdapterLevelElement;

    void initSettings() override;
    void activateElement() override;

    bool startResize() const { return startResize_; }
    bool isIncreases() const { return isIncreases_; }
    int frame() const { return frame_; }

  protected:
    void tickTimer(double step) override;

    // Kind-specific: the pivot and body prepared at the start; the steps computed when a resize starts;
    // one step of a running resize.
    virtual void prepare(LevelElement& el) = 0;
    virtual void computeSteps(LevelElement& el) = 0;
    virtual void step(LevelElement& el) = 0;

    void endResize(bool nowIncreases, int f) {
        isIncreases_ = nowIncreases;
        frame_ = f;
        startResize_ = false;
    }
    void restorePivot(LevelElement& el);

    std::shared_ptr<platform::physics::Body> body_;
    int frame_ = 0;
    int lastFrame_ = 0;
    int frames_ = 0;
    bool startResize_ = false;
    bool isIncreases_ = true;
    double firstPivotX_ = std::numeric_limits<double>::quiet_NaN();
    double firstPivotY_ = std::numeric_limits<double>::quiet_NaN();
    bool init_ = false;
};

// Boxes: the body is a rectangle of the small or the full size (2 less each way), moved by steps of
// percW / 2.4.
class AdapterLevelElementResizableBox : public AdapterLevelElementResizable {
  public:
    using AdapterLevelElementResizable::AdapterLevelElementResizable;
    double percW() const { return percW_; }

  protected:
    void prepare(LevelElement& el) override;
    void computeSteps(LevelElement& el) override;
    void step(LevelElement& el) override;

  private:
    double percW_ = std::numeric_limits<double>::quiet_NaN();
};

// Rectangles: as boxes, moved by a share of the difference between the displayed and the small size.
class AdapterLevelElementResizableRect : public AdapterLevelElementResizable {
  public:
    using AdapterLevelElementResizable::AdapterLevelElementResizable;

  protected:
    void prepare(LevelElement& el) override;
    void computeSteps(LevelElement&) override {}
    void step(LevelElement& el) override;
};

// Circles: the body keeps its place and gets a circle whose radius steps between radiusMin and radiusMax.
// radiusMax is half the unturned width; a width that cannot be worked back from a turned picture (or is
// not a positive finite number) falls back on the width measured when the block was created.
class AdapterLevelElementResizableCircle : public AdapterLevelElementResizable {
  public:
    using AdapterLevelElementResizable::AdapterLevelElementResizable;
    double radiusMin() const { return radiusMin_; }
    double radiusMax() const { return radiusMax_; }
    double percR() const { return percR_; }

  protected:
    void prepare(LevelElement& el) override;
    void computeSteps(LevelElement& el) override;
    void step(LevelElement& el) override;

  private:
    double percR_ = std::numeric_limits<double>::quiet_NaN();
    double radiusMin_ = std::numeric_limits<double>::quiet_NaN();
    double radiusMax_ = std::numeric_limits<double>::quiet_NaN();
};
