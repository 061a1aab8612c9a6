#pragma once

#include <cstdint>
#include <functional>

#include "platform/base/Signal.h"
#include "platform/runtime/FrameInfo.h"
#include "tavril/VelmoraDelayDriver.h"

class IDisplayLayer;

// Frame delays: one driver counting the display layer's frames, one counting the runtime's native frames.
class VelmoraGameFrameworkAddonsDelays {
  public:
    void delay(std::function<void()> function, std::uint32_t frames, VelmoraDelayDriver::Guard guard);
    void delayNative(std::function<void()> function, std::uint32_t frames, VelmoraDelayDriver::Guard guard);

    // Follows a new display layer (or none): the display driver lets go of the old one's frames until
    // attached again, and the new layer's frame pulse ends the display frame under way.
    void follow(IDisplayLayer* layer);
    // Marks the start of a display frame: a delay registered until its pulse starts with the next frame.
    void beginDisplayFrame() { inDisplayFrame_ = true; }
    // Hangs the display driver on the layer's frames (counted while it runs).
    void attachDisplay(IDisplayLayer* layer);
    // The display driver as attachDisplay, the native driver on the runtime's native frame pulse.
    void attach(IDisplayLayer* layer, platform::Signal<const platform::FrameInfo&>& nativeFrames);

    VelmoraDelayDriver& displayDelays() { return displayDelays_; }
    VelmoraDelayDriver& nativeDelays() { return nativeDelays_; }

  private:
    VelmoraDelayDriver displayDelays_;
    VelmoraDelayDriver nativeDelays_;
    platform::Connection displayPulse_;
    bool inDisplayFrame_ = false;
};
