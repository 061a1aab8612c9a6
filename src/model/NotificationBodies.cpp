/*
 * Fills an explosion request, copying the element's geometry and names at once; without an element
 * those keep their defaults.
 */
#include "model/NotificationBodies.h"

#include "view/IViewObject.h"

ExplosionRequest ExplosionRequest::of(std::string exId, const std::shared_ptr<IViewObject>& element) {
    ExplosionRequest r;
    r.exId = std::move(exId);
    r.levelElement = element;
    if (element) {
        r.snapshot = ElementSnapshot::of(*element);
        r.elementId = element->id();
        r.elementClassName = element->className();
    }
    return r;
}
