#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace platform {

// A few threads that run decode jobs (the Loader's pictures, the sound system's sounds). A job only decodes:
// it touches no engine object, and hands its result to the main thread through the MainQueue. Jobs start in
// the order they are given but may finish in any order. The threads start with the first job.
//
// A job is called with `run` true on a worker. stop() (and the destructor, which stops) waits for the
// running jobs and calls those not yet started with `run` false on the stopping thread instead, so they can
// settle what they owe; a job given after the stop is called so at once. Once stop() returns, no job runs
// on a worker any more. In the web build, which has no threads, a job runs at once inside run().
class DecodeWorkers {
  public:
    using Job = std::function<void(bool run)>;

    explicit DecodeWorkers(unsigned threads = defaultThreads());
    ~DecodeWorkers();
    DecodeWorkers(const DecodeWorkers&) = delete;
    DecodeWorkers& operator=(const DecodeWorkers&) = delete;

    void run(Job job);

    // Ends the work: waits for the running jobs, settles the waiting ones (run false) and joins the threads.
    // Called on the thread that gives the jobs, never from a job.
    void stop();

    // One less than the machine's cores, between 1 and 4: the main thread keeps a core, and more
    // pictures decoded at once than the loads can take in only hold more memory.
    static unsigned defaultThreads();

  private:
    void work();

    unsigned threadCount_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> jobs_;
    std::vector<std::thread> threads_;
    bool stopping_ = false;
};

}  // namespace platform
