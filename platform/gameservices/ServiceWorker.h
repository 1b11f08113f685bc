// ServiceWorker: where the stand-in outside services finish their tasks and raise their notices.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace gameservices {

enum class Delivery {
    WorkerThread, // one background thread runs the jobs, as a real service's callbacks would arrive
    Manual,       // jobs wait for Pump(), which runs them on the caller's thread (tests)
};

// One process-wide queue of jobs. The services post their completions here; whoever receives a
// notice on the worker thread must only set atomics or queue work for the main thread.
class ServiceWorker {
public:
    static ServiceWorker& Instance();

    ServiceWorker(const ServiceWorker&) = delete;
    ServiceWorker& operator=(const ServiceWorker&) = delete;

    // Switching first finishes everything already posted under the old mode.
    void SetDelivery(Delivery delivery);
    Delivery delivery() const;

    // In lockstep, FrameSync waits for the worker to go idle: a notice raised during one frame is
    // always in the game's hands at the start of the next, so a scripted run repeats exactly.
    void SetLockstep(bool lockstep);
    bool lockstep() const;

    void Post(std::function<void()> job);

    // Fault injection: services that stop answering. While held, posted jobs wait (the worker and
    // Pump leave them queued, and FrameSync and Flush do not wait for them); releasing delivers them
    // late, in order.
    void SetHeld(bool held);
    bool held() const;

    // Manual delivery: runs up to `maxJobs` queued jobs (jobs they post included) on this thread
    // and returns how many ran. Worker-thread delivery: the same as Flush, returns 0.
    int Pump(int maxJobs = -1);
    // When this returns, every job posted before the call has run (no-op on the worker itself).
    void Flush();
    // Called once a frame by the game's service front end, before it reads its notices.
    void FrameSync();

    bool IsWorkerThread() const;
    size_t PendingCount() const;

    // Stops the thread, drops queued jobs, and goes back to worker-thread delivery in lockstep.
    void Reset();

private:
    ServiceWorker() = default;
    void EnsureThread();
    void StopThread(std::unique_lock<std::mutex>& lock);
    void WaitIdle(std::unique_lock<std::mutex>& lock);
    void Loop();

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<std::function<void()>> jobs_;
    std::thread thread_;
    std::atomic<std::thread::id> threadId_{};
    Delivery delivery_ = Delivery::WorkerThread;
    bool lockstep_ = true;
    bool stopping_ = false;
    bool running_ = false; // the worker is inside a job
    bool held_ = false;
};

} // namespace gameservices
