// A multicast notification: listeners may subscribe or unsubscribe while it is being raised.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;
    using Id = uint64_t;

    Event() = default;
    // Listeners are wiring made at run time; a copied widget starts with none.
    Event(const Event&) {}
    Event& operator=(const Event&) { return *this; }

    Id AddListener(Listener fn) {
        auto slot = std::make_shared<Slot>(Slot{nextId_++, std::move(fn), false});
        slots_.push_back(slot);
        return slot->id;
    }

    void RemoveListener(Id id) {
        for (auto it = slots_.begin(); it != slots_.end(); ++it) {
            if ((*it)->id == id) {
                (*it)->removed = true;
                slots_.erase(it);
                return;
            }
        }
    }

    void RemoveAllListeners() {
        for (auto& s : slots_)
            s->removed = true;
        slots_.clear();
    }

    // Calls the listeners present when the raise began, skipping any removed since.
    void Invoke(Args... args) {
        auto snapshot = slots_;
        for (auto& s : snapshot)
            if (!s->removed) s->fn(args...);
    }

    size_t ListenerCount() const { return slots_.size(); }

private:
    struct Slot {
        Id id;
        Listener fn;
        bool removed;
    };
    std::vector<std::shared_ptr<Slot>> slots_;
    Id nextId_ = 1;
};

} // namespace engine
