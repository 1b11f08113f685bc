// ServiceInbox: the locked queue through which the outside services' notices reach adsManager.
// Services call back on their worker thread and only push here; adsManager drains it on the main
// thread once a frame and does the work there.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class adsManager;

class ServiceInbox {
public:
    using Notice = std::function<void(adsManager&)>;

    void Push(Notice notice);
    // Everything pushed so far, oldest first; the inbox is empty afterwards.
    std::vector<Notice> TakeAll();
    size_t Size() const;

private:
    mutable std::mutex mutex_;
    std::vector<Notice> notices_;
};

using ServiceInboxPtr = std::shared_ptr<ServiceInbox>;
