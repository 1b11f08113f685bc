// ServiceTask: a once-only outcome handed from a service thread to the game.
#include "gameservices/ServiceTask.h"

#include <utility>

namespace gameservices {

std::string ServiceTask::Error() const {
    std::lock_guard lock(mutex_);
    return error_;
}

void ServiceTask::Succeed() {
    std::lock_guard lock(mutex_);
    completed_.store(true, std::memory_order_release);
}

void ServiceTask::Fail(std::string error) {
    std::lock_guard lock(mutex_);
    if (completed_.load(std::memory_order_acquire)) return;
    error_ = std::move(error);
    faulted_.store(true, std::memory_order_release);
    completed_.store(true, std::memory_order_release);
}

} // namespace gameservices
