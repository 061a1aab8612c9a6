#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>

namespace platform {

// Work handed to the main thread. Other threads (curl transfers, the mixer's finished callback, timers,
// picture decoders) only post; the main loop drains the queue at the start of each frame, in arrival
// order.
//
// Results that another thread still owes (a picture being decoded, say) are announced with expect() and
// delivered with postExpected() or given up with forget(): while any is owed, the frame driver waits on
// the queue instead of sleeping, so what completes is handled before the next frame is due.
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

    // Drops every queued task without running it (shutdown, tests). Owed results stay owed.
    void clear();

    // One more result is owed by another thread.
    void expect();
    // Posts an owed result (one fewer is owed).
    void postExpected(Task task);
    // An owed result that will not come (one fewer is owed).
    void forget();
    // Results still owed.
    std::size_t expected() const;

    // Blocks until a task is queued or `ms` milliseconds have passed; true when a task is queued.
    bool waitForTask(double ms);

  private:
    mutable std::mutex mutex_;
    std::condition_variable posted_;
    std::deque<Task> tasks_;
    std::size_t expected_ = 0;
};

}  // namespace platform
