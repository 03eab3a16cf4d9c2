#pragma once
// A character steered over the navigation mesh by the Navigation's crowd: it plans to its
// destination, avoids other agents and writes its object's position (and yaw) once a frame, after
// Update and the frame's routines. While enabled it also adopts moves made to its transform directly
// (a teleport). Disabling it takes it off the crowd and drops its path, so code may then move the
// object freely (a lunge); enabling puts it back where the object stands.

#include "engine/core/Behaviour.h"
#include "engine/core/math/Vector3.h"

namespace engine {

class Navigation;
template <typename T>
class Fields;

enum class ObstacleAvoidance { None, Low, Medium, Good, High };

class NavMeshAgent : public Behaviour {
  public:
    float speed = 3.5f;           // metres per second
    float acceleration = 8.0f;    // metres per second squared, also used to brake
    float angularSpeed = 120.0f;  // degrees per second the object turns toward its heading
    float stoppingDistance = 0.0f;
    float radius = 0.5f;
    float height = 2.0f;
    float baseOffset = 0.0f;  // the object stands this far above the mesh
    bool updateRotation = true;
    int areaMask = -1;  // areas this agent may walk (NavMesh::AllAreas)
    ObstacleAvoidance obstacleAvoidance = ObstacleAvoidance::High;

    static void Describe(Fields<NavMeshAgent>& f);

    // Plans to the nearest mesh point of `target`. False when the agent is disabled or no mesh lies
    // near the target (the previous path is then kept), and while the agent waits off the mesh (it
    // walks there once placed).
    bool SetDestination(const Vector3& target);
    Vector3 Destination() const { return _destination; }
    void ResetPath();
    bool HasPath() const { return _hasDestination; }
    // The plan has been asked for and is not ready yet.
    bool PathPending() const { return _pathPending; }
    // Along the path's next corners; the straight distance while the plan is pending. 0 without a path.
    float RemainingDistance() const { return _remainingDistance; }

    // A stopped agent brakes and stands, keeping its path; resuming goes on along it.
    bool IsStopped() const { return _isStopped; }
    void SetIsStopped(bool stopped);

    Vector3 Velocity() const { return _velocity; }
    Vector3 DesiredVelocity() const { return _desiredVelocity; }
    bool IsOnNavMesh() const { return _crowdIndex >= 0; }

    // Moves the agent (and its object) to the nearest mesh point of `position`. Keeps the destination.
    bool Warp(const Vector3& position);

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class Navigation;

    int _crowdIndex = -1;  // slot in the crowd; -1 while not placed on a mesh
    bool _registered = false;
    Vector3 _destination;
    bool _hasDestination = false;
    bool _targetDirty = false;  // the crowd has not been asked for the current destination yet
    bool _pathPending = false;
    bool _isStopped = false;
    bool _parked = false;          // within stopping distance: the crowd's target is released
    float _parkedDistance = 0.0f;  // nearest the agent has come to its goal since parking
    bool _crowdHasTarget = false;
    Vector3 _velocity;
    Vector3 _desiredVelocity;
    Vector3 _lastPosition;  // where the crowd last put the object
    float _remainingDistance = 0.0f;
    int _filterIndex = 0;
    struct Applied {
        float speed = -1, acceleration = -1, radius = -1, height = -1;
        int areaMask = 0;
        ObstacleAvoidance avoidance = ObstacleAvoidance::None;
        bool operator==(const Applied&) const = default;
    } _applied;
};

}  // namespace engine
