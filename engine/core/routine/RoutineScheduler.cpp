/*
 * Runs started routines from one wait to the next. Start takes over the frame and runs it to its
 * first wait, which reaches BeginWait and records what must happen before the routine may go on.
 * The three phase passes then walk the list in start order, test the waits that belong to them,
 * and resume those that are due. Stopped and ended routines lose their frames at once or on
 * suspension, but their entries stay listed until Compact drops them.
 */
#include "engine/core/routine/RoutineScheduler.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <algorithm>

namespace engine {

namespace {
RoutineScheduler* g_current = nullptr;
// Float time steps add up to a hair under the wait; treat that as arrived.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

// Schedulers nest: the newest is current, and the destructor puts back the one it replaced.
RoutineScheduler::RoutineScheduler() : _previous(g_current) { g_current = this; }

RoutineScheduler::~RoutineScheduler() {
    StopAll();
    if (g_current == this) g_current = _previous;
}

RoutineScheduler* RoutineScheduler::Current() { return g_current; }

std::shared_ptr<RoutineState> RoutineScheduler::Start(Routine routine, ObjectHandle owner, bool survivesDeactivation) {
    if (!routine.Valid()) return nullptr;
    auto state = std::make_shared<RoutineState>();
    Routine::Handle h = routine.Release();
    // Attached before the first resume, because SetWait and child routines read the state from the
    // promise.
    h.promise().state = state.get();
    state->root = h;
    state->leaf = h;
    state->owner = owner;
    state->order = _nextOrder++;
    state->survivesDeactivation = survivesDeactivation;
    // Listed before it runs, so routines it starts during its first run come after it.
    _routines.push_back(state);
    Resume(state);
    return state;
}

void RoutineScheduler::BeginWait(RoutineState& state, WaitKind kind, double amount, std::function<bool()> predicate) {
    state.wait = kind;
    state.beginFrame = Time::frameCount;
    state.remaining = amount;
    state.predicate = std::move(predicate);
    switch (kind) {
        // A two-frame wait begun in frame 10 is due from frame 12.
        case WaitKind::Frames: state.targetFrame = Time::frameCount + static_cast<int>(amount); break;
        case WaitKind::EndOfFrame: {
            // Inside a frame, before its end: this frame's end. Otherwise (loading, or already at the end) the next.
            bool beforeEnd = phase != FramePhase::Idle && phase < FramePhase::EndOfFrame;
            state.targetFrame = beforeEnd ? Time::frameCount : Time::frameCount + 1;
            break;
        }
        case WaitKind::NextFixedStep: state.fixedStep = fixedStepCount; break;
        default: break;
    }
}

void RoutineScheduler::Resume(const std::shared_ptr<RoutineState>& state) {
    if (!state->Alive() || state->running) return;
    // Cleared before resuming, since the routine may begin its next wait inside resume() and that
    // wait must stand.
    state->wait = WaitKind::None;
    state->predicate = nullptr;
    state->running = true;
    state->leaf.resume();
    state->running = false;
    // The root is still valid here even after a stop from inside, because Stop leaves a running
    // frame alone. Errors in child routines arrive in the root too, rethrown by await_resume,
    // unless a caller catches them.
    if (state->root.done()) {
        auto& promise = Routine::Handle::from_address(state->root.address()).promise();
        if (promise.error) {
            try {
                std::rethrow_exception(promise.error);
            } catch (const std::exception& e) {
                Log::Error("Routine ended by an error: {}", e.what());
            } catch (...) {
                Log::Error("Routine ended by an unknown error");
            }
        }
        state->finished = true;
    }
    if (state->finished || state->stopped) Finish(*state);
}

void RoutineScheduler::Finish(RoutineState& state) {
    if (state.root) {
        // Destroying the root also frees awaited child frames, as the Routine objects that own
        // them live in their parents' frames.
        state.root.destroy();
        state.root = {};
        state.leaf = {};
    }
    state.predicate = nullptr;
}

void RoutineScheduler::RunFramePhase() {
    // Resuming can append routines; with the count taken first, they wait for the next pass. The
    // copied pointer below keeps the state alive if the list changes.
    size_t count = _routines.size();
    for (size_t i = 0; i < count; ++i) {
        std::shared_ptr<RoutineState> s = _routines[i];
        if (!s->Alive() || s->running) continue;
        bool due = false;
        switch (s->wait) {
            case WaitKind::Frames: due = Time::frameCount >= s->targetFrame; break;
            case WaitKind::Seconds:
                // The frame in which the wait began does not count. A 0.5 second wait begun in
                // frame 10 with steps of 0.25 has 0.25 left in frame 11 and resumes in frame 12.
                if (Time::frameCount > s->beginFrame) s->remaining -= Time::deltaTime;
                due = Time::frameCount > s->beginFrame && s->remaining <= kTimeEpsilon;
                break;
            case WaitKind::RealSeconds:
                if (Time::frameCount > s->beginFrame) s->remaining -= Time::unscaledDeltaTime;
                due = Time::frameCount > s->beginFrame && s->remaining <= kTimeEpsilon;
                break;
            case WaitKind::Until:
                due = Time::frameCount > s->beginFrame && (!s->predicate || s->predicate());
                break;
            case WaitKind::While:
                due = Time::frameCount > s->beginFrame && (!s->predicate || !s->predicate());
                break;
            default: break;
        }
        if (due) Resume(s);
    }
}

void RoutineScheduler::RunFixedPhase() {
    size_t count = _routines.size();
    for (size_t i = 0; i < count; ++i) {
        std::shared_ptr<RoutineState> s = _routines[i];
        if (s->Alive() && !s->running && s->wait == WaitKind::NextFixedStep && fixedStepCount > s->fixedStep) Resume(s);
    }
}

void RoutineScheduler::RunEndOfFramePhase() {
    size_t count = _routines.size();
    for (size_t i = 0; i < count; ++i) {
        std::shared_ptr<RoutineState> s = _routines[i];
        if (s->Alive() && !s->running && s->wait == WaitKind::EndOfFrame && Time::frameCount >= s->targetFrame)
            Resume(s);
    }
}

void RoutineScheduler::Stop(const std::shared_ptr<RoutineState>& state) {
    if (!state || !state->Alive()) return;
    state->stopped = true;
    if (!state->running) Finish(*state);  // a running routine is torn down when it next suspends
}

void RoutineScheduler::StopOwnedBy(ObjectHandle owner, bool onlyDeactivation) {
    for (size_t i = 0; i < _routines.size(); ++i) {
        std::shared_ptr<RoutineState> s = _routines[i];
        if (s->owner == owner && s->Alive() && !(onlyDeactivation && s->survivesDeactivation)) Stop(s);
    }
}

void RoutineScheduler::StopAll() {
    for (size_t i = 0; i < _routines.size(); ++i) Stop(_routines[i]);
    Compact();
}

void RoutineScheduler::Compact() {
    // Running entries stay even when stopped, because Resume still has to free their frames.
    _routines.erase(std::remove_if(_routines.begin(), _routines.end(),
                                   [](const std::shared_ptr<RoutineState>& s) { return !s->Alive() && !s->running; }),
                    _routines.end());
}

int RoutineScheduler::ActiveCount() const {
    return static_cast<int>(std::count_if(_routines.begin(), _routines.end(),
                                          [](const std::shared_ptr<RoutineState>& s) { return s->Alive(); }));
}

}  // namespace engine
