#pragma once

#include <memory>

#include "controller/IController.h"

class IViewObject;

// What the play field asks of the physics world controller.
//
// Contract for implementers:
// - createPhysicsObject(element): shows the level element on the physics world view, registers it with
//   the bus, places it and builds its bodies and behaviour adapter before it returns;
// - removeAllObjects(): every element it listed is marked clearedByChangeLevel and destroyed with removal
//   from the stage; the list is emptied.
class IPhysicsWorldController : public IController {
  public:
    virtual void createPhysicsObject(const std::shared_ptr<IViewObject>& element) = 0;
    virtual void removeAllObjects() = 0;
};
