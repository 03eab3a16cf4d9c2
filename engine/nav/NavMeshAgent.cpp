/*
 * Records what game code asks of an agent in flags that Navigation, a friend of the class, can
 * read. A new destination is projected onto the mesh, stored and marked dirty, while stopping,
 * resetting and disabling call Navigation at once to release the target or unregister.
 */
#include "engine/nav/NavMeshAgent.h"

#include "engine/core/Log.h"
#include "engine/data/Fields.h"
#include "engine/nav/Navigation.h"

namespace engine {

// These values repeat the member initialisers in the header; change both together.
void NavMeshAgent::Describe(Fields<NavMeshAgent>& f) {
    f.Field("speed", &NavMeshAgent::speed, 3.5f);
    f.Field("acceleration", &NavMeshAgent::acceleration, 8.0f);
    f.Field("angularSpeed", &NavMeshAgent::angularSpeed, 120.0f);
    f.Field("stoppingDistance", &NavMeshAgent::stoppingDistance, 0.0f);
    f.Field("radius", &NavMeshAgent::radius, 0.5f);
    f.Field("height", &NavMeshAgent::height, 2.0f);
    f.Field("baseOffset", &NavMeshAgent::baseOffset, 0.0f);
    f.Field("updateRotation", &NavMeshAgent::updateRotation, true);
    f.Field("areaMask", &NavMeshAgent::areaMask, -1);
    f.Field("obstacleAvoidance", &NavMeshAgent::obstacleAvoidance, ObstacleAvoidance::High);
}

bool NavMeshAgent::SetDestination(const Vector3& target) {
    if (!IsActiveAndEnabled()) {
        Log::Warning("NavMeshAgent on '{}': SetDestination needs an active, enabled agent", Name());
        return false;
    }
    Navigation* nav = Navigation::Find();
    if (!nav) return false;
    Vector3 onMesh;
    if (!nav->ProjectDestination(target, areaMask, onMesh)) return false;
    // Compares projected points against a squared limit, about 1 mm: a shift of 0.5 mm (2.5e-7)
    // keeps the plan, 2 mm (4e-6) replaces it.
    if (_hasDestination && (onMesh - _destination).SqrMagnitude() < 1e-6f && !_targetDirty) {
        // The same point again (callers renew it every frame): keep the plan running.
        return IsOnNavMesh();
    }
    // From here the goal is kept even if the result is false; the earlier returns change nothing.
    _destination = onMesh;
    _hasDestination = true;
    _targetDirty = true;
    _pathPending = true;
    _parked = false;
    return IsOnNavMesh();
}

// _destination and _isStopped keep their values, so HasPath tells whether a goal exists and a
// stopped agent stays stopped.
void NavMeshAgent::ResetPath() {
    _hasDestination = false;
    _targetDirty = false;
    _pathPending = false;
    _parked = false;
    _remainingDistance = 0.0f;
    if (Navigation* nav = Navigation::Find()) nav->ReleaseTarget(*this);
}

void NavMeshAgent::SetIsStopped(bool stopped) {
    // Without this, passing false every frame would mark the goal dirty each time and ask for it
    // anew.
    if (stopped == _isStopped) return;
    _isStopped = stopped;
    // Resuming asks the crowd for the kept destination again.
    if (!stopped && _hasDestination) _targetDirty = true;
    if (stopped) {
        if (Navigation* nav = Navigation::Find()) nav->ReleaseTarget(*this);
    }
}

bool NavMeshAgent::Warp(const Vector3& position) {
    Navigation* nav = Navigation::Find();
    if (!nav || !IsActiveAndEnabled()) return false;
    return nav->PlaceAgent(*this, position, true);
}

void NavMeshAgent::OnEnable() {
    Navigation::Current().Register(*this);
}

// _isStopped is not reset here, unlike the path state and velocities.
void NavMeshAgent::OnDisable() {
    if (Navigation* nav = Navigation::Find()) nav->Unregister(*this);
    _hasDestination = false;
    _targetDirty = false;
    _pathPending = false;
    _parked = false;
    _velocity = Vector3::zero;
    _desiredVelocity = Vector3::zero;
    _remainingDistance = 0.0f;
}

}  // namespace engine
