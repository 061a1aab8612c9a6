#include "tavril/VelmoraDelayDriver.h"

void VelmoraDelayDriver::add(Call call, std::uint32_t frames, Guard guard) {
    // Delays live until they fire or their guard dies; the list's connection is not needed.
    pending_.add(Pending{std::move(call), frames}, std::move(guard)).release();
}

void VelmoraDelayDriver::frame() {
    // Delays added by the calls below wait for the next frame.
    pending_.visit([](Pending& p) {
        if (--p.counter > 0)
            return true;
        p.done = true;  // gone before the call, also when the call throws
        if (p.call) {
            auto call = std::move(p.call);
            call();
        }
        return true;
    });
}

void VelmoraDelayDriver::attach(platform::Signal<>& pulse, std::function<bool()> counts) {
    connection_ = pulse.connect([this, counts = std::move(counts)] {
        if (!counts || counts())
            frame();
    });
}

std::size_t VelmoraDelayDriver::pending() const {
    return pending_.size();
}
