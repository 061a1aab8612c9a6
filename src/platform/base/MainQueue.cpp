#include "platform/base/MainQueue.h"

namespace platform {

MainQueue& MainQueue::main() {
    static MainQueue queue;
    return queue;
}

void MainQueue::post(Task task) {
    if (!task) return;
    std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
}

std::size_t MainQueue::drain() {
    std::deque<Task> batch;
    {
        std::lock_guard lock(mutex_);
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

}  // namespace platform
