#include "tavril/VelmoraDelayDriver.h"

#include <algorithm>

void VelmoraDelayDriver::add(Call call, std::uint32_t frames, std::optional<Guard> guard) {
    pending_.push_back(std::make_shared<Pending>(Pending{std::move(call), frames, std::move(guard)}));
}

void VelmoraDelayDriver::frame() {
    std::erase_if(pending_, [](const auto& p) { return p->done; });
    const auto snapshot = pending_;  // delays added by the calls below wait for the next frame
    for (const auto& p : snapshot) {
        if (p->done)
            continue;
        if (--p->counter > 0)
            continue;
        p->done = true;
        std::erase(pending_, p);
        if (p->guard && p->guard->expired())
            continue;
        if (p->call)
            p->call();
    }
}

void VelmoraDelayDriver::attach(platform::Signal<>& pulse, std::function<bool()> counts) {
    connection_ = pulse.connect([this, counts = std::move(counts)] {
        if (!counts || counts())
            frame();
    });
}

std::size_t VelmoraDelayDriver::pending() const {
    return static_cast<std::size_t>(
        std::count_if(pending_.begin(), pending_.end(), [](const auto& p) { return !p->done; }));
}
