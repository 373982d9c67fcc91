// Timed routines: C++ coroutines that a component starts and the engine resumes from its frame
// loop. A routine reads as straight-line code:
//     Routine Blink() { Hide(); co_await WaitSeconds(0.25f); Show(); }
// Awaiters only record what they wait for; the scheduler resumes handles itself, never from
// inside another routine's await_suspend (the web toolchain cannot do that without tail calls).
#pragma once

#include <cstdint>
#include <utility>

#include "engine/routines/Coroutine.h"
#include "engine/routines/FramePool.h"

namespace eng {

class RoutineScheduler;

// Names a started routine; stale ids (the routine ended) are ignored by StopRoutine.
struct RoutineId {
    uint32_t slot = 0;
    uint32_t generation = 0;
    friend bool operator==(RoutineId, RoutineId) = default;
};

class [[nodiscard]] Routine {
public:
    struct promise_type;
    using Handle = co::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        void await_suspend(Handle h) noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        RoutineScheduler* scheduler = nullptr;
        uint32_t slot = 0;

        static void* operator new(std::size_t size) { return FramePool::Allocate(size); }
        static void operator delete(void* block, std::size_t size) { FramePool::Free(block, size); }

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        co::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Release();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Release(); }

    // Hands the frame over to the scheduler.
    Handle Take() { return std::exchange(handle_, {}); }

    // co_await Child(): runs the child routine (same owner) and resumes when it has ended.
    struct ChildAwaiter {
        Handle child;
        bool await_ready() const noexcept { return !child; }
        void await_suspend(Handle parent);
        void await_resume() const noexcept {}
    };
    ChildAwaiter operator co_await() && { return ChildAwaiter{Take()}; }

private:
    explicit Routine(Handle h) : handle_(h) {}
    void Release() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

// Resumes after at least this many seconds of game time have passed, at a later frame's
// routine phase (a wait of 0 resumes on the next frame).
struct WaitSeconds {
    // Not an aggregate: clang 14 (the web build's compiler) has no parenthesised aggregate
    // initialisation, and WaitSeconds(0.25f) must compile there too.
    constexpr WaitSeconds(float s) noexcept : seconds(s) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// Resumes at the next frame's routine phase.
struct WaitFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// Resumes right after the next physics step.
struct WaitPhysicsStep {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

}  // namespace eng
