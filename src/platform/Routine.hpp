// Timed routines: C++20 coroutines that a component starts and the engine resumes between frames.
// A routine suspends on one of the waits below; the scheduler polls the wait without resuming it.
//
// Pass values to a routine as parameters, never as lambda captures: a coroutine lambda's captures die with
// the statement that started it.
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace verdel::platform {

class RoutineScheduler;

// Waits this many seconds of game time (scaled by the time scale; never ends while it is 0).
struct WaitSeconds {
    double seconds = 0;
};
// Waits this many seconds of real time, whatever the time scale.
struct WaitRealSeconds {
    double seconds = 0;
};
// Waits until the condition holds; polled once per routine pass, and once when the wait begins. A window
// runs frames after changes and for timers, not to poll: a condition on the clocks alone is seen late (wait
// with WaitSeconds or WaitRealSeconds for that).
struct WaitUntil {
    std::function<bool()> condition;
};
// Waits for the routine pass of the next frame.
struct NextFrame {};

// What a suspended routine waits for.
struct RoutineWait {
    enum class Kind { Frame, GameTime, RealTime, Condition };
    Kind kind = Kind::Frame;
    double until = 0;         // GameTime / RealTime: resume when the clock reaches it
    std::uint64_t frame = 0;  // Frame: resume in a later frame than this
    std::function<bool()> condition;
};

class Routine {
public:
    struct promise_type {
        RoutineScheduler* scheduler = nullptr;
        RoutineWait wait;
        std::exception_ptr error;

        Routine get_return_object() {
            return Routine{std::coroutine_handle<promise_type>::from_promise(*this)};
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        struct Awaiter {
            promise_type* promise;
            bool ready;
            bool await_ready() const noexcept { return ready; }
            void await_suspend(std::coroutine_handle<>) const noexcept {}
            void await_resume() const noexcept {}
        };
        Awaiter await_transform(WaitSeconds wait);
        Awaiter await_transform(WaitRealSeconds wait);
        Awaiter await_transform(WaitUntil wait);
        Awaiter await_transform(NextFrame);
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    Handle Release() { return std::exchange(handle_, {}); }

private:
    explicit Routine(Handle handle) : handle_(handle) {}
    Handle handle_;
};

// Identifies a started routine so it can be stopped; 0 is "no routine".
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    friend bool operator==(RoutineHandle, RoutineHandle) = default;
};

}  // namespace verdel::platform
