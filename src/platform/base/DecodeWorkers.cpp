#include "platform/base/DecodeWorkers.h"

#include <algorithm>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace platform {

unsigned DecodeWorkers::defaultThreads() {
    const unsigned cores = std::thread::hardware_concurrency();
    return std::clamp(cores > 1 ? cores - 1 : 1u, 1u, 4u);
}

DecodeWorkers::DecodeWorkers(unsigned threads) : threadCount_(std::max(threads, 1u)) {
#if defined(__GLIBC__)
    // A picture's buffers are made on a worker and freed on the main thread (or the other way round).
    // glibc would otherwise raise its mapping threshold after the first large free and keep later
    // pictures in per-thread heaps that do not give their memory back; mapped, each goes back whole.
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
#endif
}

DecodeWorkers::~DecodeWorkers() {
    stop();
}

void DecodeWorkers::stop() {
    std::deque<Job> dropped;
    std::vector<std::thread> threads;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        dropped.swap(jobs_);
        threads.swap(threads_);
    }
    wake_.notify_all();
    for (auto& thread : threads) thread.join();
    for (auto& job : dropped) job(false);
}

#ifdef __EMSCRIPTEN__

void DecodeWorkers::run(Job job) {
    if (job)
        job(!stopping_);
}

void DecodeWorkers::work() {}

#else

void DecodeWorkers::run(Job job) {
    if (!job)
        return;
    {
        std::unique_lock lock(mutex_);
        if (stopping_) {
            lock.unlock();
            job(false);
            return;
        }
        jobs_.push_back(std::move(job));
        while (threads_.size() < threadCount_) threads_.emplace_back([this] { work(); });
    }
    wake_.notify_one();
}

void DecodeWorkers::work() {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (stopping_)
                return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        job(true);
    }
}

#endif

}  // namespace platform
