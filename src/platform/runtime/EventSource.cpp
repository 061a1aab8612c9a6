/*
 * Sleeps the calling thread for the given milliseconds, without watching for events.
 */
#include "platform/runtime/EventSource.h"

#include <chrono>
#include <thread>

namespace platform {

void EventSource::wait(double maxMs) {
    if (maxMs > 0)
        std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(maxMs));
}

}  // namespace platform
