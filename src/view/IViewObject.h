#pragma once

#include <memory>
#include <string>

#include "model/IAppValue.h"

namespace platform::display {
class DisplayObject;
class MovieClip;
class Sprite;
}  // namespace platform::display

// The contract of a registered view: everything shown during play that takes part in the notification
// bus. A view is a display object (display()); its geometry (x, y, width, height, pivot, rotation in
// radians) is that display object's.
//
// Contract for implementers (the play field, the physics world view, level elements, effect clips,
// particle emitters, rope pieces, text fields and buttons):
// - the object lives in a std::shared_ptr (registration and the display tree hold it strongly);
// - create() builds the object and, when it registers (needRegister), files it with the bus; creating an
//   object that is already registered files it once only;
// - destroy() takes it out of the bus; with removeFromStage the view registry also cleans it up, takes it
//   off the display with disposal and marks it dead. Destroying twice is harmless;
// - removeFromParent(dispose) takes it off its display parent and, with dispose, releases its display
//   resources; nothing else (no unregistering);
// - a view that is not enabled (enabledElement false) ignores touches;
// - isPhysicsObject: the level build hands it to the physics world instead of creating it on the stage,
//   and a level clear leaves it to the physics world.
class IViewObject : public virtual IAppValue {
  public:
    virtual platform::display::DisplayObject& display() = 0;
    const platform::display::DisplayObject& display() const {
        return const_cast<IViewObject*>(this)->display();
    }

    virtual std::string touchAction() const = 0;
    virtual void setTouchAction(std::string action) = 0;
    virtual bool isPhysicsObject() const = 0;
    virtual void setIsPhysicsObject(bool value) = 0;
    // The picture (a multi-frame clip), or null.
    virtual std::shared_ptr<platform::display::MovieClip> content() const = 0;
    virtual void setContent(std::shared_ptr<platform::display::MovieClip> clip) = 0;
    virtual bool needRegister() const = 0;
    virtual void setNeedRegister(bool value) = 0;
    virtual bool enabledElement() const = 0;
    virtual void setEnabledElement(bool value) = 0;
    // The instance name; empty means none (a removal by id never finds an object without one).
    virtual std::string id() const = 0;
    virtual void setId(std::string id) = 0;
    virtual bool isDead() const = 0;
    virtual void setIsDead(bool value) = 0;
    // The picture's class name; empty for views without one (text fields, buttons, emitters).
    virtual std::string className() const { return {}; }

    virtual void removeFromParent(bool dispose = false) = 0;
    // ownContainer: the display container to show the object in instead of the play field.
    virtual void create(bool addToStage = false, platform::display::Sprite* ownContainer = nullptr) = 0;
    virtual void destroy(bool removeFromStage = false) = 0;
};
