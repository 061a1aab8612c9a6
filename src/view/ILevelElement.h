#pragma once

#include <memory>
#include <vector>

class CompositeView;
class GameParticle;
class ILevelElementModel;

namespace platform::physics {
class Body;
class Joint;
}  // namespace platform::physics

// What the gameplay core reads from and writes to a level element: the per-tick update (picture frames,
// removal at the end of the picture or beyond the stage), the clean-up of joints and bodies, the win and
// loss rule and the effect commands.
//
// Contract for implementers: a level element is a CompositeView (so also an AbstractGameObject and an
// IViewObject: id, className, params, contentFPS, frameStep, container, animationClassName) that also
// implements this interface; the core finds it with dynamic_cast.
// - Frames: frameEnd() is the frame count the picture plays to (the update ends the picture when frame()
//   reaches it); setFrame shows that frame of the picture, a frame outside the picture changes only the
//   counter. Elements without a picture report frameEnd 0.
// - Bodies and joints are the element's own handles; the clean-up switches joints off and takes them out
//   of their space any number of times, and never empties the lists.
// - compositeRoot(): the composite element this one is a part of, or null.
// - explActiveted(): its fuse burns (counts as an explosive for the loss rule).
// - widthMax()/heightMax(): the unrotated size measured when the element was created.
// - arrParticles(): emitters that follow the element; its destroy stops them.
class ILevelElement {
  public:
    using Bodies = std::vector<std::shared_ptr<platform::physics::Body>>;
    using Joints = std::vector<std::shared_ptr<platform::physics::Joint>>;

    virtual ~ILevelElement() = default;

    virtual bool playContent() const = 0;
    virtual void setPlayContent(bool v) = 0;
    virtual bool playFromRandomFrame() const = 0;
    virtual void setPlayFromRandomFrame(bool v) = 0;
    virtual int frame() const = 0;
    virtual void setFrame(int frame) = 0;
    virtual int frameStart() const = 0;
    virtual int frameEnd() const = 0;
    virtual bool removeOnEndContentFrame() const = 0;
    virtual void setRemoveOnEndContentFrame(bool v) = 0;
    virtual bool stopOnEndContentFrame() const = 0;
    virtual bool needRemoveIfOutOfStage() const = 0;
    virtual std::shared_ptr<CompositeView> compositeRoot() const = 0;
    virtual bool explActiveted() const = 0;

    virtual const Bodies& arrBodies() const = 0;
    virtual const Joints& arrAngleJoinsWithRatio() const = 0;
    virtual const Joints& arrWeldJoints() const = 0;
    virtual const Joints& arrPivotJoints() const = 0;
    virtual const Joints& arrDistanceJoints() const = 0;
    virtual bool removePhBodyAfterRemovedJoints() const = 0;

    virtual double widthMax() const = 0;
    virtual double heightMax() const = 0;
    virtual std::shared_ptr<ILevelElementModel> elementModel() const = 0;
    virtual std::vector<std::shared_ptr<GameParticle>>& arrParticles() = 0;
    virtual void setWidthStart(double v) = 0;
    virtual void setHeightStart(double v) = 0;
    virtual void setIncludeForce(bool v) = 0;
};
