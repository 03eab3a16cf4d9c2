#pragma once
// Tracks one scheduled job. Copies share the job; an empty handle reads as completed.
// Poll IsCompleted from the main thread, or Complete to wait; read a job's results only after either says
// done.

#include <memory>

namespace engine {

class JobHandle {
public:
    JobHandle() = default;

    // Never waits.
    bool IsCompleted() const;
    // Blocks until the job (every index of it) has run. Safe to call any number of times.
    void Complete() const;
    // True when the job ended by an error (logged when it happened); its results are partial.
    bool Failed() const;
    bool IsValid() const { return _state != nullptr; }

    struct State;

private:
    friend class JobSystem;
    explicit JobHandle(std::shared_ptr<State> state) : _state(std::move(state)) {}
    std::shared_ptr<State> _state;
};

}  // namespace engine
