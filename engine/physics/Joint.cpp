/*
 * Registers a joint with the physics world while it is enabled and tells that world when a setting
 * changes. Setters validate, store the value and call LimitsChanged, which acts only while a
 * record exists; the constraint itself is made later, when Physics flushes. OnEnable sanitizes
 * first, because data files write the fields without passing through the setters.
 */
#include "engine/physics/Joint.h"

#include "engine/core/Log.h"
#include "engine/data/Fields.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

Joint::~Joint() {
    // The record pointer is cleared when the physics world lets go of the joint, so a joint that
    // outlives that world does not call into it.
    if (_physics && _record) _physics->RemoveJoint(*this);
}

void Joint::Describe(Fields<Joint>& f) {
    f.Field("connectedBody", &Joint::_connectedBody);
    f.Field("anchor", &Joint::_anchor, Vector3::zero);
    f.Field("axis", &Joint::_axis, Vector3::right);
    f.Field("enableCollision", &Joint::_enableCollision, false);
}

void Joint::Sanitize() {
    // This is a squared length, so axes shorter than about 1e-6 count as zero; Physics later
    // normalizes the axis and needs a direction.
    if (_axis.SqrMagnitude() < 1e-12f) {
        Log::Error("Joint '{}': zero axis; using (1, 0, 0)", Name());
        _axis = Vector3::right;
    }
    if (Rigidbody* body = _connectedBody.Get(); body && &body->GetGameObject() == &GetGameObject()) {
        Log::Error("Joint '{}': connected to its own body; connected to the world instead", Name());
        _connectedBody = nullptr;
    }
}

void Joint::OnEnable() {
    Sanitize();
    _physics = &Physics::Get();
    _physics->AddJoint(*this);
}

void Joint::OnDisable() {
    if (_physics) _physics->RemoveJoint(*this);
}

bool Joint::Finite(const char* what, const Vector3& v, const Joint& joint) {
    if (IsFinite(v)) return true;
    Log::Error("Joint '{}': non-finite {} ({}, {}, {}) refused", joint.Name(), what, v.x, v.y, v.z);
    return false;
}

Rigidbody* Joint::ConnectedBody() const {
    return _connectedBody.Get();
}

void Joint::SetConnectedBody(Rigidbody* body) {
    if (body && &body->GetGameObject() == &GetGameObject()) {
        Log::Error("Joint '{}': cannot connect a body to itself", Name());
        return;
    }
    _connectedBody = body;
    LimitsChanged();
}

void Joint::SetAnchor(const Vector3& localPoint) {
    if (!Finite("anchor", localPoint, *this)) return;
    _anchor = localPoint;
    LimitsChanged();
}

void Joint::SetAxis(const Vector3& localAxis) {
    if (!Finite("axis", localAxis, *this)) return;
    if (localAxis.SqrMagnitude() < 1e-12f) {
        Log::Error("Joint '{}': zero axis refused", Name());
        return;
    }
    _axis = localAxis;
    LimitsChanged();
}

void Joint::SetEnableCollision(bool enable) {
    if (_enableCollision == enable) return;
    _enableCollision = enable;
    LimitsChanged();
}

bool Joint::IsBuilt() const {
    Vector3 a, b;
    // Physics gives anchors only while a constraint exists, so a joint that is registered but
    // still waits for a body reads as not built.
    return _physics && _physics->JointAnchors(*this, a, b);
}

Vector3 Joint::WorldAnchor() const {
    Vector3 a, b;
    if (_physics && _physics->JointAnchors(*this, a, b)) return a;
    // Without a constraint both anchor getters fall back to the same point, the anchor under this
    // object's current transform.
    return GetTransform().TransformPoint(_anchor);
}

Vector3 Joint::ConnectedWorldAnchor() const {
    Vector3 a, b;
    if (_physics && _physics->JointAnchors(*this, a, b)) return b;
    return GetTransform().TransformPoint(_anchor);
}

void Joint::LimitsChanged() {
    if (_physics && _record) _physics->JointChanged(*this);
}

}  // namespace engine
