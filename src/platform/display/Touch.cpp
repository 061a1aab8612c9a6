/*
 * Converts the touch's stored stage positions into an object's own space on request; the stored
 * points never change here.
 */
#include "platform/display/Touch.h"

#include "platform/display/DisplayObject.h"

namespace platform::display {

Point Touch::getLocation(const DisplayObject* space) const {
    return space ? space->globalToLocal(global_) : global_;
}

Point Touch::getPreviousLocation(const DisplayObject* space) const {
    return space ? space->globalToLocal(previous_) : previous_;
}

}  // namespace platform::display
