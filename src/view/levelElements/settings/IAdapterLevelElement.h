#pragma once

#include <memory>

#include "model/NotificationBody.h"
#include "platform/display/Point.h"

class PhysicsWorldModel;

namespace platform::display {
class Sprite;
}

// The behaviour of a level element, kept apart from the element class. The physics world calls its hooks;
// every hook of the base does nothing, so an element whose behaviour is not built yet simply has none.
//
// - setPhWorldModel: when the physics world puts the element on display (a composite part: only when it is
//   not static, after its body was built);
// - installationCompositeElement: once on a composite root, after all parts have bodies;
// - initSettings: after each body of the element is in the space and listed;
// - activateElement: touches, "activate", "remove" (instead of destroying) and the other side of "impulse";
// - explosionReaction: a blast sensor of another element reaches a dynamic body of this one;
// - update(data): a teleport contact ({vec, secEl}), "simple" (true), a swipe releasing a rope body.
class IAdapterLevelElement {
  public:
    virtual ~IAdapterLevelElement() = default;

    virtual std::shared_ptr<PhysicsWorldModel> phWorldModel() const = 0;
    virtual void setPhWorldModel(const std::shared_ptr<PhysicsWorldModel>& model) = 0;
    virtual bool activated() const = 0;
    virtual void setActivated(bool v) = 0;
    virtual platform::display::Point pCorrect() const = 0;
    virtual void setPCorrect(platform::display::Point p) = 0;

    virtual void installationCompositeElement() = 0;
    virtual void initSettings() = 0;
    virtual void activateElement() = 0;
    virtual void explosionReaction() = 0;
    virtual void update(const NotificationBody& data = {}) = 0;
    virtual void create(bool addToStage = false, platform::display::Sprite* ownContainer = nullptr) = 0;
    virtual void destroy(bool removeFromStage = false) = 0;
};
