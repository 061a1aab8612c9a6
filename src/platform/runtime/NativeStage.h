#pragma once

#include <string>

#include "platform/base/Signal.h"
#include "platform/runtime/PointerEvent.h"

namespace platform {

// The native stage: the window as the program sees it. Plain values plus the signals the event source
// raises. The SDL backend keeps the window in step with keepAwake; frame pacing reads frameRate.
class NativeStage {
  public:
    // The design size the window's aspect follows.
    static constexpr int kDesignWidth = 768;
    static constexpr int kDesignHeight = 1364;

    int width() const { return width_; }
    int height() const { return height_; }
    // Window size in pixels (0 while minimised is allowed); emits onResize when it changed.
    void setSize(int w, int h);

    double frameRate() const { return frameRate_; }
    // Frames per second; 0 stops the frame pulses. Negative or non-finite values count as 0.
    void setFrameRate(double fps);

    const std::string& scaleMode() const { return scaleMode_; }
    void setScaleMode(std::string mode) { scaleMode_ = std::move(mode); }
    const std::string& quality() const { return quality_; }
    void setQuality(std::string quality) { quality_ = std::move(quality); }

    // The device's idle mode: true keeps the screen awake.
    bool keepAwake() const { return keepAwake_; }
    void setKeepAwake(bool on) { keepAwake_ = on; }

    bool active() const { return active_; }
    // Emits onActivate or onDeactivate once when the state changes; nothing when it does not.
    void setActive(bool active);

    Signal<> onActivate;
    Signal<> onDeactivate;
    // The system is about to suspend the application (phones and tablets).
    Signal<> onSuspend;
    Signal<int, int> onResize;
    Signal<const PointerEvent&> onPointer;

  private:
    int width_ = 0;
    int height_ = 0;
    double frameRate_ = 60;
    std::string scaleMode_ = "noScale";
    std::string quality_ = "high";
    bool keepAwake_ = false;
    bool active_ = true;
};

}  // namespace platform
