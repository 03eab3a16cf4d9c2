#pragma once
// A body simulated by the physics world. Colliders on its object and on descendants without a body
// of their own move with it. Dynamic bodies are moved by forces and write their pose to the
// transform after each step; kinematic bodies follow their transform and push dynamic ones. A write
// to the transform of either kind moves the body at the next step or query (a teleport for a
// dynamic body: its velocity is kept).
//
// Units: metres, kilograms, seconds; angular velocity and torque about world axes in radians per
// second (the physical quantity, not an angle). Non-finite inputs are refused with a log line.

#include "engine/core/Behaviour.h"
#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Vector3.h"

#include <cstdint>

#include <optional>

namespace engine {

class Physics;
struct BodyRecord;
template <typename T>
class Fields;

enum class ForceMode {
    Force,           // newtons, spread over the next step
    Acceleration,    // metres per second squared over the next step, mass ignored
    Impulse,         // newton seconds, at once
    VelocityChange,  // metres per second, at once, mass ignored
};

enum class RigidbodyInterpolation {
    None,         // the transform shows the pose of the last step
    Interpolate,  // the transform blends the last two steps' poses each frame (one step behind)
    Extrapolate,  // the transform runs ahead of the last step by the body's velocity
};

enum class CollisionDetectionMode { Discrete, Continuous, ContinuousDynamic, ContinuousSpeculative };

// Per-axis freezes, world axes. The values are those content stores (freeze all is 126).
enum class RigidbodyConstraints : uint32_t {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezePosition = 14,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezeRotation = 112,
    FreezeAll = 126,
};

constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<uint32_t>(a) & static_cast<uint32_t>(b));
}
constexpr RigidbodyConstraints operator~(RigidbodyConstraints a) {
    return static_cast<RigidbodyConstraints>(~static_cast<uint32_t>(a) & 126u);
}
constexpr bool HasAny(RigidbodyConstraints set, RigidbodyConstraints flags) {
    return (static_cast<uint32_t>(set) & static_cast<uint32_t>(flags)) != 0;
}

class Rigidbody final : public Behaviour {
  public:
    ~Rigidbody() override;

    static void Describe(Fields<Rigidbody>& f);

    float Mass() const { return _mass; }
    // Must be positive and finite.
    void SetMass(float mass);
    // Linear and angular damping: each step scales velocity by 1 / (1 + step * drag).
    float Drag() const { return _drag; }
    void SetDrag(float drag);
    float AngularDrag() const { return _angularDrag; }
    void SetAngularDrag(float drag);
    bool UseGravity() const { return _useGravity; }
    void SetUseGravity(bool use);
    // Pulls this body in place of the world's gravity, which UseGravity turns on and off. Like the
    // world's it skips a sleeping body and does not wake it, so a body pulled this way can come to rest;
    // setting it wakes the body, as every change of a dynamic body's settings does.
    const std::optional<Vector3>& OwnGravity() const { return _ownGravity; }
    void SetOwnGravity(const std::optional<Vector3>& acceleration);
    bool IsKinematic() const { return _isKinematic; }
    // Dynamic to kinematic stops the body where it is; kinematic to dynamic starts it at rest.
    void SetKinematic(bool kinematic);
    RigidbodyInterpolation Interpolation() const { return _interpolation; }
    void SetInterpolation(RigidbodyInterpolation interpolation);
    CollisionDetectionMode DetectionMode() const { return _detectionMode; }
    void SetDetectionMode(CollisionDetectionMode mode);
    RigidbodyConstraints Constraints() const { return _constraints; }
    void SetConstraints(RigidbodyConstraints constraints);
    bool FreezeRotation() const {
        return _constraints == (_constraints | RigidbodyConstraints::FreezeRotation);
    }
    void SetFreezeRotation(bool freeze);
    // Spin is capped at this many radians per second after every step.
    float MaxAngularVelocity() const { return _maxAngularVelocity; }
    void SetMaxAngularVelocity(float radiansPerSecond);

    // Linear velocity of the centre of mass, world space. A kinematic body reports the velocity
    // its transform moves it with and ignores sets.
    Vector3 Velocity() const;
    void SetVelocity(const Vector3& velocity);
    Vector3 AngularVelocity() const;
    void SetAngularVelocity(const Vector3& radiansPerSecond);

    // Ignored by kinematic bodies. Forces and accelerations add up until the next step.
    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    // `force` in the body's local axes.
    void AddRelativeForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const Vector3& force, const Vector3& worldPosition,
                            ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);

    // The pose the physics world holds (the transform may show an interpolated one).
    Vector3 Position() const;
    Quaternion Rotation() const;
    // Teleports: the transform follows at once.
    void SetPosition(const Vector3& position);
    void SetRotation(const Quaternion& rotation);
    // Moves through the next step: a kinematic body sweeps there and pushes what is in the way; a
    // dynamic body is teleported.
    void MovePosition(const Vector3& position);
    void MoveRotation(const Quaternion& rotation);
    Vector3 WorldCenterOfMass() const;

    bool IsSleeping() const;
    void WakeUp();
    void Sleep();
    // A body slower than both for two seconds falls asleep with everything it touches that is as
    // still. Raised for a body whose last jitter is not worth simulating (a dead body at rest).
    float SleepSpeed() const { return _sleepSpeed; }
    float SleepSpin() const { return _sleepSpin; }
    void SetSleepThresholds(float metresPerSecond, float radiansPerSecond);

    // Bodies given the same group (Physics::NewPassThroughGroup) pass through each other for the next
    // `steps` steps and collide as usual from then on: pieces released packed together by one blast.
    // Group 0 or no steps ends it now. Held while the body is out of the world, like its velocity.
    void SetPassThrough(uint32_t group, int steps);
    uint32_t PassThroughGroup() const;

    // True while the physics world holds it (enabled on an active object).
    bool IsInWorld() const { return _record != nullptr; }

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class Physics;
    bool Refuse(const char* what, const Vector3& v) const;
    bool RefuseRotation(const Quaternion& q) const;
    void SettingsChanged();
    // Values a data file wrote straight into the fields, put back in range before entering the world.
    void Sanitize();

    float _mass = 1.0f;
    float _drag = 0.0f;
    float _angularDrag = 0.05f;
    float _maxAngularVelocity = 7.0f;
    bool _useGravity = true;
    std::optional<Vector3> _ownGravity;
    float _sleepSpeed = 0.05f;
    float _sleepSpin = 0.05f;
    bool _isKinematic = false;
    RigidbodyInterpolation _interpolation = RigidbodyInterpolation::None;
    CollisionDetectionMode _detectionMode = CollisionDetectionMode::Discrete;
    RigidbodyConstraints _constraints = RigidbodyConstraints::None;
    // Held here while the body is not in the world, handed over when it enters.
    Vector3 _velocity = Vector3::zero;
    Vector3 _angularVelocity = Vector3::zero;
    uint32_t _passGroup = 0;
    int _passSteps = 0;
    Physics* _physics = nullptr;
    BodyRecord* _record = nullptr;
};

}  // namespace engine
