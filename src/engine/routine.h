// Routine: a waiting routine, written as a C++20 coroutine and owned by a component.
//
//   engine::Routine Blink() {
//       co_await engine::WaitSeconds{1.5};  // game (scaled) seconds
//       co_await engine::NextFrame{};
//       co_await engine::EndOfFrame{};       // after physics, before destroys
//       co_await engine::WaitUntil{[&] { return ready; }};
//       co_await Other();                    // runs Other to its end first
//   }
//   start_routine(Blink());
//
// A started routine runs at once up to its first wait; later steps resume in the frame's
// routine phase (or its end-of-frame phase for EndOfFrame). It stops for good when its owner is
// disabled, deactivated or destroyed: its frame is destroyed and its locals' destructors run.
#pragma once

#include <coroutine>
#include <functional>
#include <memory>
#include <utility>

namespace engine {

struct RoutineWait {
    enum class Kind { None, Seconds, RealSeconds, NextFrame, EndOfFrame, Until, Child };
    Kind kind = Kind::None;
    double seconds = 0;  // requested (Seconds, RealSeconds)
    double until = 0;    // armed deadline
    bool armed = false;
    std::int64_t frame = 0;  // frame in which the wait began
    std::function<bool()> predicate;
    std::shared_ptr<bool> child_done;
};

class Routine {
  public:
    struct promise_type {
        RoutineWait wait;
        std::shared_ptr<bool> done = std::make_shared<bool>(false);
        Routine* pending_child = nullptr;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept {
            *done = true;
            return {};
        }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { reset(); }

    Handle release() { return std::exchange(handle_, {}); }
    bool valid() const { return static_cast<bool>(handle_); }

    // Awaiting a routine inside another runs it as a child under the same owner.
    struct ChildAwaiter {
        Routine& child;
        bool await_ready() const noexcept { return !child.valid(); }
        void await_suspend(Handle parent) noexcept {
            parent.promise().wait = {};
            parent.promise().wait.kind = RoutineWait::Kind::Child;
            parent.promise().pending_child = &child;
        }
        void await_resume() const noexcept {}
    };
    ChildAwaiter operator co_await() & { return {*this}; }
    ChildAwaiter operator co_await() && { return {*this}; }

  private:
    void reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

namespace detail {
template <RoutineWait::Kind K>
struct SimpleWait {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = {};
        h.promise().wait.kind = K;
    }
    void await_resume() const noexcept {}
};
}  // namespace detail

struct WaitSeconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = {};
        h.promise().wait.kind = RoutineWait::Kind::Seconds;
        h.promise().wait.seconds = seconds;
    }
    void await_resume() const noexcept {}
};

struct WaitSecondsRealtime {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = {};
        h.promise().wait.kind = RoutineWait::Kind::RealSeconds;
        h.promise().wait.seconds = seconds;
    }
    void await_resume() const noexcept {}
};

struct NextFrame : detail::SimpleWait<RoutineWait::Kind::NextFrame> {};
struct EndOfFrame : detail::SimpleWait<RoutineWait::Kind::EndOfFrame> {};

struct WaitUntil {
    std::function<bool()> predicate;
    bool await_ready() const { return predicate(); }
    void await_suspend(Routine::Handle h) {
        h.promise().wait = {};
        h.promise().wait.kind = RoutineWait::Kind::Until;
        h.promise().wait.predicate = predicate;
    }
    void await_resume() const noexcept {}
};

struct WaitWhile {
    std::function<bool()> predicate;
    bool await_ready() const { return !predicate(); }
    void await_suspend(Routine::Handle h) {
        h.promise().wait = {};
        h.promise().wait.kind = RoutineWait::Kind::Until;
        auto p = predicate;
        h.promise().wait.predicate = [p] { return !p(); };
    }
    void await_resume() const noexcept {}
};

}  // namespace engine
