#pragma once

#include <SDL_mixer.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>

#include "platform/base/MainQueue.h"

// Drains the main queue until the condition holds; the mixer runs in real time on its own thread.
inline bool drainUntil(const std::function<bool()>& done,
                       std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (true) {
        platform::MainQueue::main().drain();
        if (done())
            return true;
        if (std::chrono::steady_clock::now() > until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

// Peak levels of what the mixer sends to the device, per side. Install with
// Mix_SetPostMix(OutputMeter::callback, &meter) once the device is open.
struct OutputMeter {
    std::mutex mutex;
    double left = 0, right = 0;
    int buffers = 0;

    static void callback(void* self, Uint8* stream, int len) {
        auto* m = static_cast<OutputMeter*>(self);
        const auto* s = reinterpret_cast<const std::int16_t*>(stream);
        std::lock_guard lock(m->mutex);
        for (int i = 0; i + 1 < len / 2; i += 2) {
            m->left = std::max(m->left, std::abs(s[i] / 32768.0));
            m->right = std::max(m->right, std::abs(s[i + 1] / 32768.0));
        }
        ++m->buffers;
    }
    // Peaks over a few buffers mixed after this call.
    std::pair<double, double> measure() {
        {
            std::lock_guard lock(mutex);
            left = right = 0;
            buffers = -2;  // skip buffers that may have been mixed before the change
        }
        drainUntil([&] {
            std::lock_guard lock(mutex);
            return buffers >= 3;
        });
        std::lock_guard lock(mutex);
        return {left, right};
    }
};
