#pragma once

#include <deque>
#include <functional>
#include <mutex>

namespace platform {

// Work handed to the main thread. Other threads (curl transfers, the mixer's finished callback, timers)
// only post; the main loop drains the queue at the start of each frame, in arrival order.
class MainQueue {
public:
    using Task = std::function<void()>;

    // The queue the main loop drains.
    static MainQueue& main();

    void post(Task task);

    // Runs the tasks that were queued when the call began; tasks they post wait for the next drain.
    // Returns the number of tasks run.
    std::size_t drain();

    std::size_t pending() const;

    // Drops every queued task without running it (shutdown, tests).
    void clear();

private:
    mutable std::mutex mutex_;
    std::deque<Task> tasks_;
};

}  // namespace platform
