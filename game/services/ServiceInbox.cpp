// ServiceInbox: a mutex-guarded list of notices, handed over whole.
#include "services/ServiceInbox.h"

#include <utility>

void ServiceInbox::Push(Notice notice) {
    std::lock_guard lock(mutex_);
    notices_.push_back(std::move(notice));
}

std::vector<ServiceInbox::Notice> ServiceInbox::TakeAll() {
    std::lock_guard lock(mutex_);
    std::vector<Notice> out;
    out.swap(notices_);
    return out;
}

size_t ServiceInbox::Size() const {
    std::lock_guard lock(mutex_);
    return notices_.size();
}
