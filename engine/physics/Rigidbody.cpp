/*
 * Settings and out-of-world state are kept in fields, and calls that touch motion or pose branch
 * on _record. With a record they go to Physics; without one, velocities are held in the fields,
 * poses are read from and written to the transform, and forces are dropped. OnEnable repairs the
 * fields and then registers the body; OnDisable and the destructor take it out again. Setters
 * check their input before storing it, so a refused call leaves the earlier value in place.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/Log.h"
#include "engine/data/Fields.h"
#include "engine/physics/Physics.h"

#include <cmath>

namespace engine {

namespace {

// The finite test is needed for infinity, which would pass the comparison; NaN fails both. Zero is
// accepted.
bool FiniteNonNegative(float v) {
    return std::isfinite(v) && v >= 0.0f;
}

}  // namespace

Rigidbody::~Rigidbody() {
    // After an OnDisable has already taken the body out of the world there is no record left, so
    // nothing is removed twice.
    if (_physics && _record) _physics->RemoveBody(*this);
}

// The defaults repeat the member initialisers in the header, so change both together. Held
// velocities, own gravity, sleep thresholds and pass-through state are not described here.
void Rigidbody::Describe(Fields<Rigidbody>& f) {
    f.Field("mass", &Rigidbody::_mass, 1.0f);
    f.Field("drag", &Rigidbody::_drag, 0.0f);
    f.Field("angularDrag", &Rigidbody::_angularDrag, 0.05f);
    f.Field("useGravity", &Rigidbody::_useGravity, true);
    f.Field("isKinematic", &Rigidbody::_isKinematic, false);
    f.Field("interpolation", &Rigidbody::_interpolation, RigidbodyInterpolation::None);
    f.Field("collisionDetectionMode", &Rigidbody::_detectionMode, CollisionDetectionMode::Discrete);
    f.Field("constraints", &Rigidbody::_constraints, RigidbodyConstraints::None);
    f.Field("maxAngularVelocity", &Rigidbody::_maxAngularVelocity, 7.0f);
}

// Bad values are replaced by the default, not clamped to the nearest legal one: a mass of -3
// becomes 1, and an angular drag of -3 becomes 0.05 rather than 0.
void Rigidbody::Sanitize() {
    if (!std::isfinite(_mass) || _mass <= 0.0f) {
        Log::Error("Rigidbody '{}': mass {} is not above 0; using 1", Name(), _mass);
        _mass = 1.0f;
    }
    auto atLeastZero = [&](float& v, const char* field, float fallback) {
        if (FiniteNonNegative(v)) return;
        Log::Error("Rigidbody '{}': {} {} is below 0; using {}", Name(), field, v, fallback);
        v = fallback;
    };
    atLeastZero(_drag, "drag", 0.0f);
    atLeastZero(_angularDrag, "angular drag", 0.05f);
    atLeastZero(_maxAngularVelocity, "max angular velocity", 7.0f);
    // Drops bits that name no axis: a stored 255 becomes 126, and a stored 1 becomes 0.
    _constraints = _constraints & RigidbodyConstraints::FreezeAll;
    // One bad component in either vector clears both, so the body enters at rest.
    if (!IsFinite(_velocity) || !IsFinite(_angularVelocity)) _velocity = _angularVelocity = Vector3::zero;
}

void Rigidbody::OnEnable() {
    // Must come before AddBody, so that the world takes the body in with repaired values.
    Sanitize();
    _physics = &Physics::Get();
    _physics->AddBody(*this);
}

void Rigidbody::OnDisable() {
    if (_physics && _record) _physics->RemoveBody(*this);
}

// Returns true when the caller must stop; `what` only names the value in the log line.
bool Rigidbody::Refuse(const char* what, const Vector3& v) const {
    if (IsFinite(v)) return false;
    Log::Error("Rigidbody '{}': non-finite {} ({}, {}, {}) refused", Name(), what, v.x, v.y, v.z);
    return true;
}

bool Rigidbody::RefuseRotation(const Quaternion& q) const {
    if (IsFinite(Vector3{q.x, q.y, q.z}) && std::isfinite(q.w)) return false;
    Log::Error("Rigidbody '{}': non-finite rotation ({}, {}, {}, {}) refused", Name(), q.x, q.y, q.z, q.w);
    return true;
}

void Rigidbody::SettingsChanged() {
    // Testing _record alone is enough: a body gets one only after OnEnable has set _physics.
    // _physics stays set after OnDisable, so it does not tell whether the body is in the world.
    if (_record) _physics->BodySettingsChanged(*this);
}

void Rigidbody::SetMass(float mass) {
    if (!std::isfinite(mass) || mass <= 0.0f) {
        Log::Error("Rigidbody '{}': mass {} refused (finite, above 0)", Name(), mass);
        return;
    }
    _mass = mass;
    SettingsChanged();
}

void Rigidbody::SetDrag(float drag) {
    if (!FiniteNonNegative(drag)) {
        Log::Error("Rigidbody '{}': drag {} refused (finite, at least 0)", Name(), drag);
        return;
    }
    _drag = drag;
}

void Rigidbody::SetAngularDrag(float drag) {
    if (!FiniteNonNegative(drag)) {
        Log::Error("Rigidbody '{}': angular drag {} refused (finite, at least 0)", Name(), drag);
        return;
    }
    _angularDrag = drag;
}

void Rigidbody::SetMaxAngularVelocity(float radiansPerSecond) {
    if (!FiniteNonNegative(radiansPerSecond)) {
        Log::Error("Rigidbody '{}': max angular velocity {} refused", Name(), radiansPerSecond);
        return;
    }
    _maxAngularVelocity = radiansPerSecond;
}

void Rigidbody::SetUseGravity(bool use) {
    // Setting the value it already has returns here, so repeated calls do not reach Physics or
    // wake the body.
    if (_useGravity == use) return;
    _useGravity = use;
    SettingsChanged();
}

void Rigidbody::SetOwnGravity(const std::optional<Vector3>& acceleration) {
    if (acceleration && !IsFinite(*acceleration)) {
        Log::Error("Rigidbody '{}': non-finite own gravity refused", Name());
        return;
    }
    // An empty optional is valid and returns the body to the world's gravity; a zero vector
    // instead keeps an own gravity that pulls nowhere.
    _ownGravity = acceleration;
    SettingsChanged();
}

void Rigidbody::SetKinematic(bool kinematic) {
    if (_isKinematic == kinematic) return;
    _isKinematic = kinematic;
    if (!_record) {
        // Physics is not involved out of the world, so the rule that a body turned dynamic starts
        // at rest is applied here. A held velocity of (3, 0, 0) is gone after switching to
        // kinematic and back.
        if (!kinematic) _velocity = _angularVelocity = Vector3::zero;
        return;
    }
    SettingsChanged();
}

void Rigidbody::SetInterpolation(RigidbodyInterpolation interpolation) {
    _interpolation = interpolation;
    SettingsChanged();
}

void Rigidbody::SetDetectionMode(CollisionDetectionMode mode) {
    _detectionMode = mode;
    SettingsChanged();
}

void Rigidbody::SetConstraints(RigidbodyConstraints constraints) {
    _constraints = constraints & RigidbodyConstraints::FreezeAll;
    SettingsChanged();
}

void Rigidbody::SetFreezeRotation(bool freeze) {
    // Only the rotation bits change. With position Y frozen (4), freezing gives 4 | 112 = 116;
    // unfreezing masks with ~112, which is 14 within the valid bits, and 116 & 14 is 4 again.
    SetConstraints(freeze ? _constraints | RigidbodyConstraints::FreezeRotation
                          : _constraints & ~RigidbodyConstraints::FreezeRotation);
}

Vector3 Rigidbody::Velocity() const {
    // The flag picks the velocity: false is linear, true is angular. SetBodyVelocity uses it the
    // same way.
    return _record ? _physics->BodyVelocity(*this, false) : _velocity;
}

void Rigidbody::SetVelocity(const Vector3& velocity) {
    if (Refuse("velocity", velocity)) return;
    if (_record)
        _physics->SetBodyVelocity(*this, velocity, false);
    else if (!_isKinematic)
        _velocity = velocity;
}

Vector3 Rigidbody::AngularVelocity() const {
    return _record ? _physics->BodyVelocity(*this, true) : _angularVelocity;
}

void Rigidbody::SetAngularVelocity(const Vector3& radiansPerSecond) {
    if (Refuse("angular velocity", radiansPerSecond)) return;
    if (_record)
        _physics->SetBodyVelocity(*this, radiansPerSecond, true);
    else if (!_isKinematic)
        _angularVelocity = radiansPerSecond;
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    if (Refuse("force", force)) return;
    // Without a record the force is lost, not saved for later as a velocity would be. The null
    // pointer means no application point, and the last flag is true only for torque.
    if (_record) _physics->ApplyForce(*this, force, mode, nullptr, false);
}

void Rigidbody::AddRelativeForce(const Vector3& force, ForceMode mode) {
    if (Refuse("force", force)) return;
    // Rotation() reads the pose held by Physics here, so an interpolated transform does not skew
    // the direction. From there on the force is in world axes.
    if (_record) _physics->ApplyForce(*this, Rotation() * force, mode, nullptr, false);
}

void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& worldPosition, ForceMode mode) {
    if (Refuse("force", force) || Refuse("force position", worldPosition)) return;
    if (_record) _physics->ApplyForce(*this, force, mode, &worldPosition, false);
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    if (Refuse("torque", torque)) return;
    if (_record) _physics->ApplyForce(*this, torque, mode, nullptr, true);
}

Vector3 Rigidbody::Position() const {
    if (!_record) return GetTransform().Position();
    // BodyPose fills in both halves of the pose; the unused one is discarded.
    Vector3 p;
    Quaternion q;
    _physics->BodyPose(*this, p, q);
    return p;
}

Quaternion Rigidbody::Rotation() const {
    if (!_record) return GetTransform().Rotation();
    Vector3 p;
    Quaternion q;
    _physics->BodyPose(*this, p, q);
    return q;
}

void Rigidbody::SetPosition(const Vector3& position) {
    if (Refuse("position", position)) return;
    // A null pointer stands for the half of the pose that is not being set, here the rotation. The
    // last flag is false for a teleport and true for a move through the next step.
    if (_record)
        _physics->SetBodyPose(*this, &position, nullptr, false);
    else
        GetTransform().SetPosition(position);
}

void Rigidbody::SetRotation(const Quaternion& rotation) {
    if (RefuseRotation(rotation)) return;
    if (_record)
        _physics->SetBodyPose(*this, nullptr, &rotation, false);
    else
        GetTransform().SetRotation(rotation);
}

void Rigidbody::MovePosition(const Vector3& position) {
    if (Refuse("position", position)) return;
    // Out of the world no step would carry out the move, so the transform is set at once, just as
    // in SetPosition.
    if (_record)
        _physics->SetBodyPose(*this, &position, nullptr, true);
    else
        GetTransform().SetPosition(position);
}

void Rigidbody::MoveRotation(const Quaternion& rotation) {
    if (RefuseRotation(rotation)) return;
    if (_record)
        _physics->SetBodyPose(*this, nullptr, &rotation, true);
    else
        GetTransform().SetRotation(rotation);
}

Vector3 Rigidbody::WorldCenterOfMass() const {
    // Out of the world this is the object's origin, not a computed centre of mass.
    return _record ? _physics->BodyCenterOfMass(*this) : GetTransform().Position();
}

bool Rigidbody::IsSleeping() const {
    return _record && _physics->BodySleeping(*this);
}

void Rigidbody::WakeUp() {
    if (_record) _physics->SetBodySleeping(*this, false);
}

void Rigidbody::SetSleepThresholds(float metresPerSecond, float radiansPerSecond) {
    // Both values are checked before either is stored, so one bad argument leaves the pair
    // unchanged. Zero is allowed.
    if (!FiniteNonNegative(metresPerSecond) || !FiniteNonNegative(radiansPerSecond)) {
        Log::Error("Rigidbody '{}': sleep thresholds {} m/s, {} rad/s refused", Name(), metresPerSecond,
                   radiansPerSecond);
        return;
    }
    _sleepSpeed = metresPerSecond;
    _sleepSpin = radiansPerSecond;
    if (_record) _physics->SetBodySleepThresholds(*this);
}

void Rigidbody::SetPassThrough(uint32_t group, int steps) {
    // Keeps group and steps either both set or both zero: (5, 10) is stored as given, while (5,
    // 0), (5, -1) and (0, 10) all become (0, 0).
    _passGroup = steps > 0 ? group : 0;
    _passSteps = _passGroup != 0 ? steps : 0;
    if (_record) _physics->SetBodyPassThrough(*this);
}

uint32_t Rigidbody::PassThroughGroup() const {
    // In the world Physics is asked, since the group lapses there as steps pass, while _passGroup
    // still holds what was last set.
    return _record ? _physics->BodyPassThroughGroup(*this) : _passGroup;
}

void Rigidbody::Sleep() {
    if (_record) _physics->SetBodySleeping(*this, true);
}

}  // namespace engine
