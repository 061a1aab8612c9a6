#pragma once

#include <memory>
#include <optional>
#include <string>

#include "model/ElementSnapshot.h"
#include "model/NotificationBody.h"
#include "platform/display/Point.h"

class IViewObject;

// The request records carried as notification bodies. A key that is not given is an empty optional (or a
// null element); each command states its defaults. Elements are held strongly, so an element destroyed
// by its sender lasts until the request has been delivered.

// "create_animation"
struct AnimationRequest {
    std::shared_ptr<IViewObject> levelElement;
    std::optional<std::string> animationClassName;
    std::optional<bool> isOwnContainer;
    std::optional<platform::display::Point> pCoords;
    std::optional<bool> removeOnEndFrame;
    std::optional<double> scaleX;  // 0 counts as not given
    std::optional<double> scaleY;
};

// "create_explosion". `snapshot` is the element's geometry when the request was made; use of() to take
// it before the element is destroyed.
struct ExplosionRequest {
    std::string exId;
    std::optional<platform::display::Point> p;
    std::shared_ptr<IViewObject> levelElement;
    std::optional<bool> needJolting;
    ElementSnapshot snapshot;
    // ids: the element's instance and class names when the request was made.
    std::string elementId;
    std::string elementClassName;

    static ExplosionRequest of(std::string exId, const std::shared_ptr<IViewObject>& element);
};

// "create_particle"
struct ParticleRequest {
    std::shared_ptr<IViewObject> l;
    std::string pid;
    platform::display::Point pos;
};

// "create_physics_level_element"
struct PhysicsElementRequest {
    std::string leClass;
    std::optional<platform::display::Point> pCoords;
    std::shared_ptr<IViewObject> leBy;
    std::optional<bool> included;
    std::optional<double> rotation;  // radians; 0 counts as not given
};

// "create_popup" and "create_menu" (p: the menu's position)
struct PopUpRequest {
    std::string popUp;
    NotificationBody params;
    std::optional<platform::display::Point> p;
};
