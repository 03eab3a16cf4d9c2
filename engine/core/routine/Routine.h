#pragma once
// Routines: C++20 coroutines owned by a Behaviour, resumed by the World in its place of the frame.
//
//   engine::Routine Door::Open() {
//       co_await engine::Seconds(0.5f);        // scaled game time
//       co_await Slide();                      // runs another routine to its end
//       co_await engine::Until([&] { return _done; });
//   }
//   StartRoutine(Open());
//
// A routine is lazy until StartRoutine (or co_await from another routine) runs it; from then on it
// runs synchronously up to its first wait. An exception inside a routine ends that routine (and the
// routines awaiting it), is logged, and never reaches the frame loop.

#include "engine/core/Object.h"

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>

namespace engine {

class Behaviour;

enum class WaitKind {
    None,           // runnable now
    Frames,         // resume in the routine phase `count` frames after the wait began
    Seconds,        // scaled seconds
    RealSeconds,    // unscaled seconds
    EndOfFrame,
    NextFixedStep,
    Until,          // predicate polled once per frame in the routine phase
    While,
};

// Shared between the scheduler and every frame of one routine chain.
struct RoutineState {
    std::coroutine_handle<> root;  // outermost frame; owned here once started
    std::coroutine_handle<> leaf;  // frame to resume
    ObjectHandle owner;            // the Behaviour it belongs to
    uint64_t order = 0;            // start order: resumes within one phase follow it
    WaitKind wait = WaitKind::None;
    double remaining = 0.0;
    int targetFrame = 0;
    int beginFrame = 0;
    long long fixedStep = 0;
    std::function<bool()> predicate;
    bool running = false;   // inside resume() right now
    bool finished = false;
    bool stopped = false;
    bool survivesDeactivation = false;  // Invoke: only the owner's destruction ends it

    bool Alive() const { return !finished && !stopped; }
};

class Routine {
public:
    struct promise_type {
        RoutineState* state = nullptr;
        std::coroutine_handle<> parent;
        std::exception_ptr error;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                promise_type& p = h.promise();
                if (p.parent) {
                    p.state->leaf = p.parent;
                    return p.parent;
                }
                return std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : _handle(h) {}
    Routine(Routine&& other) noexcept : _handle(other._handle) { other._handle = {}; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    ~Routine();

    bool Valid() const { return static_cast<bool>(_handle); }
    // Hands the frame over (to the scheduler).
    Handle Release() {
        Handle h = _handle;
        _handle = {};
        return h;
    }

    // co_await another routine: runs it now, resumes the caller when it ends.
    bool await_ready() const noexcept { return !_handle || _handle.done(); }
    std::coroutine_handle<> await_suspend(Handle caller);
    void await_resume();

private:
    Handle _handle;
};

// A weak handle to a started routine.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<RoutineState> state) : _state(std::move(state)) {}
    bool IsRunning() const {
        auto s = _state.lock();
        return s && s->Alive();
    }
    std::shared_ptr<RoutineState> State() const { return _state.lock(); }
    bool operator==(const RoutineHandle& other) const { return !_state.owner_before(other._state) && !other._state.owner_before(_state); }

    // co_await a running routine: resumes the caller in the first routine phase after it has ended.
    bool await_ready() const noexcept { return !IsRunning(); }
    void await_suspend(Routine::Handle caller);
    void await_resume() const noexcept {}

private:
    std::weak_ptr<RoutineState> _state;
};

namespace detail {
void SetWait(Routine::Handle h, WaitKind kind, double amount, std::function<bool()> predicate = {});
}

struct WaitBase {
    bool await_ready() const noexcept { return false; }
    void await_resume() const noexcept {}
};

struct Seconds : WaitBase {
    explicit Seconds(float seconds) : seconds(seconds) {}
    float seconds;
    void await_suspend(Routine::Handle h) const { detail::SetWait(h, WaitKind::Seconds, seconds); }
};
struct RealSeconds : WaitBase {
    explicit RealSeconds(float seconds) : seconds(seconds) {}
    float seconds;
    void await_suspend(Routine::Handle h) const { detail::SetWait(h, WaitKind::RealSeconds, seconds); }
};
struct Frames : WaitBase {
    explicit Frames(int count) : count(count) {}
    int count;
    void await_suspend(Routine::Handle h) const { detail::SetWait(h, WaitKind::Frames, count < 1 ? 1 : count); }
};
struct NextFrame : WaitBase {
    void await_suspend(Routine::Handle h) const { detail::SetWait(h, WaitKind::Frames, 1); }
};
struct EndOfFrame : WaitBase {
    void await_suspend(Routine::Handle h) const { detail::SetWait(h, WaitKind::EndOfFrame, 0); }
};
struct NextFixedStep : WaitBase {
    void await_suspend(Routine::Handle h) const { detail::SetWait(h, WaitKind::NextFixedStep, 0); }
};
struct Until : WaitBase {
    explicit Until(std::function<bool()> predicate) : predicate(std::move(predicate)) {}
    std::function<bool()> predicate;
    void await_suspend(Routine::Handle h) { detail::SetWait(h, WaitKind::Until, 0, std::move(predicate)); }
};
struct While : WaitBase {
    explicit While(std::function<bool()> predicate) : predicate(std::move(predicate)) {}
    std::function<bool()> predicate;
    void await_suspend(Routine::Handle h) { detail::SetWait(h, WaitKind::While, 0, std::move(predicate)); }
};

}  // namespace engine
