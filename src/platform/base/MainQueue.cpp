/*
 * Passes closures between threads through one mutex-guarded deque, with a count of owed results
 * beside it. Posting threads append and signal the condition variable; the draining thread takes
 * the whole deque at once.
 */
#include "platform/base/MainQueue.h"

#include <chrono>

namespace platform {

MainQueue& MainQueue::main() {
    static MainQueue queue;
    return queue;
}

void MainQueue::post(Task task) {
    if (!task)
        return;
    {
        std::lock_guard lock(mutex_);
        tasks_.push_back(std::move(task));
    }
    posted_.notify_all();
}

std::size_t MainQueue::drain() {
    std::deque<Task> batch;
    {
        std::lock_guard lock(mutex_);
        // The swap lets tasks run without the lock, so a task may call post() without deadlocking.
        batch.swap(tasks_);
    }
    for (auto& task : batch) task();
    return batch.size();
}

std::size_t MainQueue::pending() const {
    std::lock_guard lock(mutex_);
    return tasks_.size();
}

void MainQueue::clear() {
    std::lock_guard lock(mutex_);
    tasks_.clear();
}

void MainQueue::expect() {
    std::lock_guard lock(mutex_);
    ++expected_;
}

void MainQueue::postExpected(Task task) {
    {
        std::lock_guard lock(mutex_);
        // Count and queue change under one lock, so the debt never disappears before its task is
        // visible. The test keeps the unsigned count from wrapping below zero.
        if (expected_ > 0)
            --expected_;
        if (task)
            tasks_.push_back(std::move(task));
    }
    posted_.notify_all();
}

void MainQueue::forget() {
    {
        std::lock_guard lock(mutex_);
        if (expected_ > 0)
            --expected_;
    }
    posted_.notify_all();
}

std::size_t MainQueue::expected() const {
    std::lock_guard lock(mutex_);
    return expected_;
}

bool MainQueue::waitForTask(double ms) {
    std::unique_lock lock(mutex_);
    // Written this way round, NaN also returns at once, like zero and negative times.
    if (!(ms > 0))
        return !tasks_.empty();
    posted_.wait_for(lock, std::chrono::duration<double, std::milli>(ms), [this] { return !tasks_.empty(); });
    return !tasks_.empty();
}

}  // namespace platform
