/*
 * Passes enabling and routines on to the current World, starting each routine with this
 * behaviour's handle as owner. Invoke builds on the same scheduler: a small coroutine waits, then
 * calls the action, and its handle is filed by name in _invokes for CancelInvoke and IsInvoking.
 */
#include "engine/core/Behaviour.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

Behaviour::~Behaviour() = default;

void Behaviour::SetEnabled(bool enabled) { World::Current().SetBehaviourEnabled(*this, enabled); }

bool Behaviour::IsActiveAndEnabled() const { return _enabled && GetGameObject().ActiveInHierarchy(); }

RoutineHandle Behaviour::StartRoutine(Routine routine) {
    if (!GetGameObject().ActiveInHierarchy()) {
        Log::Warning("Routine not started: '{}' is inactive", Name());
        return {};
    }
    return RoutineHandle(World::Current().Routines().Start(std::move(routine), Handle()));
}

void Behaviour::StopRoutine(const RoutineHandle& handle) {
    // Ignores an empty handle and routines that belong to another behaviour.
    if (auto state = handle.State(); state && state->owner == Handle()) World::Current().Routines().Stop(state);
}

void Behaviour::StopAllRoutines() { World::Current().Routines().StopOwnedBy(Handle(), true); }

namespace {
// The action is taken by value so that it lives in the coroutine's frame through the wait.
Routine InvokeAfter(float seconds, std::function<void()> action) {
    co_await Seconds(seconds);
    action();
}
}  // namespace

void Behaviour::Invoke(const std::string& name, float seconds, std::function<void()> action) {
    // Finished calls stay in the map until this sweep, which keeps repeated use from growing it.
    for (auto it = _invokes.begin(); it != _invokes.end();)
        it = it->second.IsRunning() ? std::next(it) : _invokes.erase(it);
    auto state = World::Current().Routines().Start(InvokeAfter(seconds, std::move(action)), Handle(), true);
    // A routine that is already over is not filed.
    if (state && state->Alive()) _invokes.emplace(name, RoutineHandle(state));
}

void Behaviour::CancelInvoke(const std::string& name) {
    auto [begin, end] = _invokes.equal_range(name);
    for (auto it = begin; it != end; ++it) World::Current().Routines().Stop(it->second.State());
    _invokes.erase(name);
}

void Behaviour::CancelInvoke() {
    for (auto& [name, handle] : _invokes) World::Current().Routines().Stop(handle.State());
    _invokes.clear();
}

bool Behaviour::IsInvoking(const std::string& name) const {
    auto [begin, end] = _invokes.equal_range(name);
    for (auto it = begin; it != end; ++it)
        if (it->second.IsRunning()) return true;
    return false;
}

}  // namespace engine
