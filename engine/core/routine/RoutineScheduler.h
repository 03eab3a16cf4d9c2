#pragma once
// Keeps every started routine in start order and resumes each in the frame phase its wait names.

#include "engine/core/routine/Routine.h"

#include <memory>
#include <vector>

namespace engine {

enum class FramePhase { Idle, Input, Fixed, Start, Update, Routines, Animate, LateUpdate, Render, EndOfFrame, Destroy, SceneLoad };

class RoutineScheduler {
public:
    RoutineScheduler();
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // The scheduler that waits register with (the current World's).
    static RoutineScheduler* Current();

    std::shared_ptr<RoutineState> Start(Routine routine, ObjectHandle owner, bool survivesDeactivation = false);

    // Resume every routine whose wait is due in this phase, in start order.
    void RunFramePhase();
    void RunFixedPhase();
    void RunEndOfFramePhase();

    void Stop(const std::shared_ptr<RoutineState>& state);
    // Destruction ends everything the owner has; deactivation spares invokes.
    void StopOwnedBy(ObjectHandle owner, bool onlyDeactivation);
    void StopAll();
    void Compact();

    int ActiveCount() const;

    // Context the waits read when they begin.
    FramePhase phase = FramePhase::Idle;
    long long fixedStepCount = 0;

    void BeginWait(RoutineState& state, WaitKind kind, double amount, std::function<bool()> predicate);

private:
    void Resume(const std::shared_ptr<RoutineState>& state);
    void Finish(RoutineState& state);
    std::vector<std::shared_ptr<RoutineState>> _routines;
    uint64_t _nextOrder = 1;
    RoutineScheduler* _previous = nullptr;
};

}  // namespace engine
