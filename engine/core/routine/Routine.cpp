/*
 * Destroys and hands on coroutine frames, makes an awaited Routine the running leaf of its
 * caller's chain, and passes waits through SetWait to the current scheduler, or into the shared
 * state when there is none.
 */
#include "engine/core/routine/Routine.h"

#include "engine/core/Log.h"
#include "engine/core/routine/RoutineScheduler.h"

namespace engine {

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (_handle) _handle.destroy();
        _handle = other._handle;
        other._handle = {};
    }
    return *this;
}

Routine::~Routine() {
    if (_handle) _handle.destroy();
}

std::coroutine_handle<> Routine::await_suspend(Handle caller) {
    promise_type& child = _handle.promise();
    child.state = caller.promise().state;
    child.parent = caller;
    // Waits resume the leaf, so the child must hold that place until FinalAwaiter gives it back to
    // the parent.
    child.state->leaf = _handle;
    return _handle;
}

void Routine::await_resume() {
    if (_handle && _handle.promise().error) std::rethrow_exception(_handle.promise().error);
}

void RoutineHandle::await_suspend(Routine::Handle caller) {
    // A weak reference lets the awaited state expire, which the predicate counts as ended.
    std::weak_ptr<RoutineState> other = _state;
    detail::SetWait(caller, WaitKind::Until, 0, [other] {
        auto s = other.lock();
        return !s || !s->Alive();
    });
}

namespace detail {

void SetWait(Routine::Handle h, WaitKind kind, double amount, std::function<bool()> predicate) {
    RoutineState* state = h.promise().state;
    state->leaf = h;
    if (RoutineScheduler* scheduler = RoutineScheduler::Current()) {
        scheduler->BeginWait(*state, kind, amount, std::move(predicate));
    } else {
        state->wait = kind;
        state->remaining = amount;
        state->predicate = std::move(predicate);
    }
}

}  // namespace detail

}  // namespace engine
