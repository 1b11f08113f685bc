// The stand-in services' worker: a background thread in the game, a hand-pumped queue in tests.
#include "gameservices/ServiceWorker.h"

#include "engine/ProcessState.h"

#include <utility>

namespace gameservices {
namespace {
// Queues jobs under one mutex and takes them in posting order, either on a thread started when
// first needed or on the caller of Pump. Post and SetHeld signal wake_ to get Loop going; Loop
// signals idle_ when it has nothing more to take, which is what WaitIdle sleeps on. EnsureThread,
// StopThread and WaitIdle expect the caller to hold the lock.
[[maybe_unused]] const bool kServiceWorkerRegistered =
    engine::RegisterProcessStateReset([] { ServiceWorker::Instance().Reset(); });
} // namespace

ServiceWorker& ServiceWorker::Instance() {
    // Never destroyed: a job may still be running on the worker while the process exits, and it
    // must not find the queue gone.
    static ServiceWorker* worker = new ServiceWorker();
    return *worker;
}

void ServiceWorker::SetDelivery(Delivery delivery) {
    std::unique_lock lock(mutex_);
    if (delivery == delivery_) return;
    if (delivery_ == Delivery::WorkerThread) {
        // Drains the queue on the thread before stopping it; held jobs stay queued for a later
        // Pump.
        WaitIdle(lock);
        StopThread(lock);
        delivery_ = delivery;
        return;
    }
    delivery_ = delivery;
    if (!jobs_.empty()) EnsureThread();
}

Delivery ServiceWorker::delivery() const {
    std::lock_guard lock(mutex_);
    return delivery_;
}

void ServiceWorker::SetLockstep(bool lockstep) {
    std::lock_guard lock(mutex_);
    lockstep_ = lockstep;
}

bool ServiceWorker::lockstep() const {
    std::lock_guard lock(mutex_);
    return lockstep_;
}

void ServiceWorker::SetHeld(bool held) {
    std::lock_guard lock(mutex_);
    held_ = held;
    if (!held && !jobs_.empty() && delivery_ == Delivery::WorkerThread) {
        EnsureThread();
        wake_.notify_one();
    }
    // Holding satisfies WaitIdle's condition even with jobs queued, so sleepers must be woken to
    // test it again.
    idle_.notify_all();
}

bool ServiceWorker::held() const {
    std::lock_guard lock(mutex_);
    return held_;
}

void ServiceWorker::Post(std::function<void()> job) {
    if (!job) return;
    std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(job));
    if (delivery_ == Delivery::WorkerThread) {
        EnsureThread();
        wake_.notify_one();
    }
}

int ServiceWorker::Pump(int maxJobs) {
    std::unique_lock lock(mutex_);
    if (delivery_ == Delivery::WorkerThread) {
        // A job calling this on the worker would wait for its own end, as running_ stays true
        // until it returns.
        if (!IsWorkerThread()) WaitIdle(lock);
        return 0;
    }
    int ran = 0;
    // Tested anew each round, since a job may post more or hold the queue. With three jobs queued,
    // Pump(2) runs two and leaves one; a negative limit sets no bound.
    while (!held_ && !jobs_.empty() && (maxJobs < 0 || ran < maxJobs)) {
        auto job = std::move(jobs_.front());
        jobs_.pop_front();
        // The job may call Post, which locks this same non-recursive mutex.
        lock.unlock();
        try {
            job();
        } catch (...) {
            // A service job has no one to report to; it must not take the caller down.
        }
        ++ran;
        lock.lock();
    }
    return ran;
}

void ServiceWorker::Flush() {
    Pump();
}

void ServiceWorker::FrameSync() {
    std::unique_lock lock(mutex_);
    if (delivery_ == Delivery::WorkerThread && lockstep_ && !IsWorkerThread()) WaitIdle(lock);
}

bool ServiceWorker::IsWorkerThread() const {
    return threadId_ == std::this_thread::get_id();
}

size_t ServiceWorker::PendingCount() const {
    std::lock_guard lock(mutex_);
    // The worker's current job has already left the queue: two waiting and one running give 3.
    return jobs_.size() + (running_ ? 1 : 0);
}

void ServiceWorker::Reset() {
    std::unique_lock lock(mutex_);
    // Joining first lets a job in progress finish; the ones still queued are dropped below.
    StopThread(lock);
    jobs_.clear();
    held_ = false;
    delivery_ = Delivery::WorkerThread;
    lockstep_ = true;
}

// Caller holds the lock.
void ServiceWorker::EnsureThread() {
    if (thread_.joinable()) return;
    thread_ = std::thread([this] { Loop(); });
    // Set while the lock is held, and Loop needs that lock before its first job, so jobs see the
    // right id.
    threadId_ = thread_.get_id();
}

void ServiceWorker::StopThread(std::unique_lock<std::mutex>& lock) {
    if (!thread_.joinable()) return;
    stopping_ = true;
    wake_.notify_all();
    std::thread thread = std::move(thread_);
    // Loop must take the mutex to see stopping_ and leave; joining with it held would deadlock.
    lock.unlock();
    thread.join();
    lock.lock();
    threadId_ = std::thread::id{};
    stopping_ = false;
    idle_.notify_all();
}

void ServiceWorker::WaitIdle(std::unique_lock<std::mutex>& lock) {
    if (!jobs_.empty()) EnsureThread();
    // An empty queue alone is not idle, because the last job may still be running.
    idle_.wait(lock, [this] { return stopping_ || ((jobs_.empty() || held_) && !running_); });
}

void ServiceWorker::Loop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] {
            return stopping_ || (!held_ && !jobs_.empty() && delivery_ == Delivery::WorkerThread);
        });
        if (stopping_) break;
        auto job = std::move(jobs_.front());
        jobs_.pop_front();
        running_ = true;
        lock.unlock();
        try {
            job();
        } catch (...) {
            // As in Pump: nobody to report to.
        }
        lock.lock();
        running_ = false;
        if (jobs_.empty() || held_) idle_.notify_all();
    }
    running_ = false;
    idle_.notify_all();
}

} // namespace gameservices
