/*
 * The size and activity setters store the new state before they emit, so a listener that reads the
 * stage back, or sets the same value again, finds nothing left to change.
 */
#include "platform/runtime/NativeStage.h"

#include <cmath>

namespace platform {

void NativeStage::setSize(int w, int h) {
    w = w < 0 ? 0 : w;
    h = h < 0 ? 0 : h;
    if (w == width_ && h == height_)
        return;
    width_ = w;
    height_ = h;
    onResize.emit(w, h);
}

void NativeStage::setFrameRate(double fps) {
    frameRate_ = (std::isfinite(fps) && fps > 0) ? fps : 0;
}

void NativeStage::setActive(bool active) {
    if (active == active_)
        return;
    active_ = active;
    if (active) {
        onActivate.emit();
    } else {
        onDeactivate.emit();
    }
}

}  // namespace platform
