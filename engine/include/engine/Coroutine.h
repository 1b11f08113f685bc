// Timed routines: C++20 coroutines started on a component and resumed by the world's frame loop.
//
//   Coroutine CongratsPanel() {
//       co_await WaitForSeconds(5.0f);
//       panel->SetActive(true);
//   }
//   StartCoroutine(CongratsPanel());
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

namespace engine {

enum class WaitKind { None, NextFrame, ScaledSeconds, RealSeconds, Until, FixedStep, Child };

class Coroutine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct promise_type {
        WaitKind wait = WaitKind::None;
        double seconds = 0;
        std::function<bool()> predicate;
        Handle child;

        Coroutine get_return_object() { return Coroutine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };

    Coroutine() = default;
    explicit Coroutine(Handle h) : handle_(h) {}
    Coroutine(Coroutine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Coroutine& operator=(Coroutine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Coroutine(const Coroutine&) = delete;
    Coroutine& operator=(const Coroutine&) = delete;
    ~Coroutine() {
        if (handle_) handle_.destroy();
    }

    Handle Release() { return std::exchange(handle_, {}); }
    bool Valid() const { return static_cast<bool>(handle_); }

    // Awaiting another routine runs it at once and resumes the caller when it has finished.
    auto operator co_await() && noexcept {
        struct Awaiter {
            Handle child;
            bool await_ready() const noexcept { return !child; }
            void await_suspend(Handle parent) noexcept {
                parent.promise().wait = WaitKind::Child;
                parent.promise().child = child;
            }
            void await_resume() const noexcept {}
        };
        return Awaiter{Release()};
    }

private:
    Handle handle_;
};

namespace detail {
struct WaitAwaiter {
    WaitKind kind;
    double seconds = 0;
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Coroutine::Handle h) noexcept {
        auto& p = h.promise();
        p.wait = kind;
        p.seconds = seconds;
        p.predicate = std::move(predicate);
    }
    void await_resume() const noexcept {}
};
} // namespace detail

// Resumes once this many seconds of scaled game time have passed (frozen while the time scale is 0).
inline detail::WaitAwaiter WaitForSeconds(float seconds) {
    return {WaitKind::ScaledSeconds, seconds, nullptr};
}
// Resumes once this many seconds of real time have passed, whatever the time scale.
inline detail::WaitAwaiter WaitForSecondsRealtime(float seconds) {
    return {WaitKind::RealSeconds, seconds, nullptr};
}
// Resumes on the next frame.
inline detail::WaitAwaiter NextFrame() {
    return {WaitKind::NextFrame, 0, nullptr};
}
// Resumes on the first frame on which the condition holds (checked once a frame).
//
// GCC 12 destroys a lambda temporary written inside a co_await expression twice, which frees its
// owning captures (strings, shared pointers) twice. So a condition that owns anything must be named
// first:   auto ready = [name] { return Loaded(name); };   co_await WaitUntil(ready);
// Lambdas that capture only `this`, pointers or plain numbers are safe inline.
template <class F>
detail::WaitAwaiter WaitUntil(F&& condition) {
    static_assert(std::is_lvalue_reference_v<F> || std::is_trivially_destructible_v<std::remove_cvref_t<F>>,
                  "name a condition with owning captures before co_await WaitUntil (GCC 12 double-frees "
                  "such temporaries)");
    return {WaitKind::Until, 0, std::function<bool()>(std::forward<F>(condition))};
}
// Resumes right after the next physics step.
inline detail::WaitAwaiter NextFixedStep() {
    return {WaitKind::FixedStep, 0, nullptr};
}

// Identifies a started routine for StopCoroutine; zero means none.
struct CoroutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    friend bool operator==(CoroutineHandle, CoroutineHandle) = default;
};

} // namespace engine
