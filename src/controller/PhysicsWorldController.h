#pragma once

#include <memory>
#include <vector>

#include "controller/IPhysicsWorldController.h"

class ILevelElementModel;
class PhysicsWorldModel;

namespace platform::display {
class DisplayObject;
class Touch;
}  // namespace platform::display
namespace platform::physics {
class Body;
class Space;
}  // namespace platform::physics

// The physics world's controller: it turns touches on the play field into the touched element's touch
// action, the reaction names of a matched pair of groups into the model's reactions, and starts the
// embodiment of every element that reaches the world. It keeps no state.
class PhysicsWorldController : public IPhysicsWorldController {
  public:
    using BodyPtr = std::shared_ptr<platform::physics::Body>;

    static constexpr double MOVE_TOUCH_RADIUS = 35;

    explicit PhysicsWorldController(std::shared_ptr<PhysicsWorldModel> model);

    // `touches`: the touches the event carries; only a single one counts. Positions are stage coordinates,
    // which are the space's. "began" runs the element's touch action on every body under the point,
    // "moved" releases the joints of every body within 35 units whose element releases on a swipe.
    void onTouchHandler(const std::vector<platform::display::Touch>& touches,
                        platform::display::DisplayObject* container, const platform::physics::Space& space);
    void removeAllObjects() override;
    // An element without a definition is shown without a body (logged); one of an unknown form too.
    void createPhysicsObject(const std::shared_ptr<IViewObject>& levelElement) override;
    void removeObjectFromList(const std::shared_ptr<IViewObject>& levelElement, bool destroy);
    void collisionReaction(const BodyPtr& body1, const BodyPtr& body2);
    void sensorReaction(const BodyPtr& body1, const BodyPtr& body2);
    // The same with the records of the bodies' picture elements already found (record2 null: body 2
    // names none), as the physics world's contact scan has them.
    void collisionReaction(const BodyPtr& body1, const ILevelElementModel& record1, const BodyPtr& body2,
                           const ILevelElementModel* record2);
    void sensorReaction(const BodyPtr& body1, const ILevelElementModel& record1, const BodyPtr& body2);

    void handleNotification(const INotification&) override {}

    const std::shared_ptr<PhysicsWorldModel>& model() const { return model_; }

  private:
    std::shared_ptr<PhysicsWorldModel> model_;
};
