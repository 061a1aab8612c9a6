#pragma once

#include <cstdint>

#include "platform/runtime/EventSource.h"

union SDL_Event;

namespace platform {

class NativeStage;
class MainLoop;

// SDL events to the NativeStage: the left mouse button as a single touch (press = Began, motion while held =
// Moved, release = Ended; hover is ignored), window focus gained/lost and minimised/restored/shown/hidden
// to NativeStage::setActive (active = focused and not minimised; a touch still down when the window becomes
// inactive is ended there, and so is one whose release was lost), size changes to NativeStage::setSize, exposure
// and size changes to MainLoop::requestRepaint, quit to MainLoop::requestQuit(0). Each pump also keeps
// SDL's screen saver in step with NativeStage::keepAwake.
class SdlEventSource : public EventSource {
  public:
    explicit SdlEventSource(std::uint32_t windowId = 0) : windowId_(windowId) {}

    void pump(NativeStage& stage, MainLoop& loop) override;
    void wait(double maxMs) override;

    // Handles one event (public so tests can push synthetic events through it).
    void handle(const SDL_Event& event, NativeStage& stage, MainLoop& loop);

  private:
    std::uint32_t windowId_;
    bool buttonDown_ = false;
    int lastX_ = 0;
    int lastY_ = 0;
    bool minimised_ = false;
    bool focused_ = true;
    int awakeApplied_ = -1;
};

}  // namespace platform
