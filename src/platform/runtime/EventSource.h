#pragma once

namespace platform {

class NativeStage;
class MainLoop;

// Where input and window events come from. The SDL backend turns SDL events into NativeStage calls and quit
// requests; tests feed the NativeStage directly or provide their own source.
class EventSource {
  public:
    virtual ~EventSource() = default;
    // Delivers every pending event.
    virtual void pump(NativeStage& stage, MainLoop& loop) = 0;
    // Blocks until an event is pending or maxMs passed (the frame driver's wait while the frame rate
    // is 0). The default just sleeps.
    virtual void wait(double maxMs);
};

}  // namespace platform
