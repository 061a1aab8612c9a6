#include "VelmoraGameFrameworkAddonsDelays.h"

#include <algorithm>

#include "tavril/IDisplayLayer.h"

void VelmoraGameFrameworkAddonsDelays::delay(std::function<void()> function, std::uint32_t frames,
                                             VelmoraDelayDriver::Guard guard) {
    // During a display frame the pulse that ends it must not count for the new delay.
    if (inDisplayFrame_)
        frames = std::max<std::uint32_t>(frames, 1) + 1;
    displayDelays_.add(std::move(function), frames, std::move(guard));
}

void VelmoraGameFrameworkAddonsDelays::delayNative(std::function<void()> function, std::uint32_t frames,
                                                   VelmoraDelayDriver::Guard guard) {
    nativeDelays_.add(std::move(function), frames, std::move(guard));
}

void VelmoraGameFrameworkAddonsDelays::follow(IDisplayLayer* layer) {
    displayDelays_.detach();
    displayPulse_.disconnect();
    inDisplayFrame_ = false;
    if (layer) {
        // Runs before the delay driver's own listener: the frame's pulse ends the frame under way.
        displayPulse_ = layer->frames().connect([this] { inDisplayFrame_ = false; });
    }
}

void VelmoraGameFrameworkAddonsDelays::attachDisplay(IDisplayLayer* layer) {
    if (layer)
        displayDelays_.attach(layer->frames(), [layer] { return layer->isRunning(); });
}

void VelmoraGameFrameworkAddonsDelays::attach(IDisplayLayer* layer,
                                              platform::Signal<const platform::FrameInfo&>& nativeFrames) {
    attachDisplay(layer);
    nativeDelays_.attach(nativeFrames);
}
