// ServiceTask: the outcome of one asynchronous service call, safe to poll from the main thread.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>

namespace gameservices {

// Finished once by the service (on any thread); read by the caller once IsCompleted says so.
class ServiceTask {
public:
    bool IsCompleted() const { return completed_.load(std::memory_order_acquire); }
    bool IsFaulted() const { return faulted_.load(std::memory_order_acquire); }
    // The failure's text; empty while running or after a success.
    std::string Error() const;

    // --- for the service ---
    void Succeed();
    void Fail(std::string error);

private:
    mutable std::mutex mutex_;
    std::string error_;
    std::atomic<bool> faulted_{false};
    std::atomic<bool> completed_{false};
};

using ServiceTaskPtr = std::shared_ptr<ServiceTask>;

} // namespace gameservices
