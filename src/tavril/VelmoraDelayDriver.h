#pragma once

#include <cstdint>
#include <functional>

#include "platform/base/Lifetime.h"
#include "platform/base/Signal.h"
#include "platform/base/SnapshotList.h"

// Counts frames for delayed calls. A pending delay is a counter that starts at the given number of frames
// and drops by one on each frame; when it reaches 0 or below, the delay removes itself and makes its call.
// So a count of 0 fires on the next frame, like 1.
//
// - Delays that end on the same frame run in the order they were registered.
// - A delay registered during a frame starts counting with the next frame.
// - A delay given a guard does nothing once the guard has died (its target was disposed) and is dropped;
//   a living guard is held while the call runs.
// - An exception thrown by the call is not caught; the delay is gone all the same.
//
// The driver counts the frames of whatever pulse it is attached to; the add-ons attach one to the display
// layer's frames (which count only while the layer runs) and one to the runtime's native frames.
class VelmoraDelayDriver {
  public:
    using Call = std::function<void()>;
    using Guard = platform::Owner;

    void add(Call call, std::uint32_t frames = 1, Guard guard = {});

    // Counts one frame.
    void frame();

    // Counts the frames of a pulse from now on (replacing the previous one). With a running-test, a pulse
    // while the test says false does not count.
    void attach(platform::Signal<>& pulse, std::function<bool()> counts = {});
    template <class... Args>
    void attach(platform::Signal<Args...>& pulse) {
        connection_ = pulse.connect([this](Args...) { frame(); });
    }
    void detach() { connection_.disconnect(); }
    bool attached() const { return connection_.connected(); }

    std::size_t pending() const;

  private:
    struct Pending {
        Call call;
        std::int64_t counter;
        bool done = false;
    };
    struct Fired {
        bool operator()(const Pending& p) const { return p.done; }
    };
    platform::SnapshotList<Pending, Fired> pending_;
    platform::Connection connection_;
};
