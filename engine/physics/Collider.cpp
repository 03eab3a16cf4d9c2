/*
 * Ties a collider's life and settings to the physics world. OnEnable sanitizes the fields and adds
 * the collider; OnDisable or the destructor removes it. _record tells whether physics holds it:
 * setters store their value either way but pass it on only with a record, and AddCollider gets the
 * rest.
 */
#include "engine/physics/Collider.h"

#include "engine/core/Log.h"
#include "engine/data/Fields.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

#include <cmath>

namespace engine {

// Covers a collider destroyed while it still has a record. Derived parts are already gone here, so
// RemoveCollider can use only what Collider itself holds.
Collider::~Collider() {
    if (_physics && _record) _physics->RemoveCollider(*this);
}

void Collider::Describe(Fields<Collider>& f) {
    f.Field("isTrigger", &Collider::_isTrigger, false);
    f.Field("friction", &Collider::_friction, 0.6f);
    f.Field("bounciness", &Collider::_bounciness, 0.0f);
}

void Collider::Sanitize() {
    if (!std::isfinite(_friction) || _friction < 0.0f) {
        Log::Error("Collider '{}': friction {} is below 0; using 0.6", Name(), _friction);
        _friction = 0.6f;
    }
    if (!std::isfinite(_bounciness) || _bounciness < 0.0f || _bounciness > 1.0f) {
        Log::Error("Collider '{}': bounciness {} is outside 0 to 1; using 0", Name(), _bounciness);
        _bounciness = 0.0f;
    }
}

void Collider::OnEnable() {
    // Virtual, so the shape's own checks run too, and before physics reads the fields.
    Sanitize();
    // Set before adding, because the setters test just _record and then use _physics.
    _physics = &Physics::Get();
    _physics->AddCollider(*this);
}

void Collider::OnDisable() {
    if (_physics && _record) _physics->RemoveCollider(*this);
}

void Collider::SetTrigger(bool trigger) {
    if (_isTrigger == trigger) return;
    _isTrigger = trigger;
    if (_record) _physics->ColliderTriggerChanged(*this);
}

void Collider::SetFriction(float friction) {
    if (!std::isfinite(friction) || friction < 0.0f) {
        Log::Error("Collider '{}': friction {} refused (finite, at least 0)", Name(), friction);
        return;
    }
    _friction = friction;
    if (_record) _physics->ColliderMaterialChanged(*this);
}

void Collider::SetBounciness(float bounciness) {
    if (!std::isfinite(bounciness) || bounciness < 0.0f || bounciness > 1.0f) {
        Log::Error("Collider '{}': bounciness {} refused (0 to 1)", Name(), bounciness);
        return;
    }
    _bounciness = bounciness;
    if (_record) _physics->ColliderMaterialChanged(*this);
}

// Walks from its own object up through the parents; the nearest body in the world wins, and bodies
// not in it are passed over.
Rigidbody* Collider::AttachedRigidbody() const {
    for (const Transform* t = &GetTransform(); t; t = t->Parent())
        for (Rigidbody* body : t->GetGameObject().GetComponents<Rigidbody>())
            if (body->IsInWorld()) return body;
    return nullptr;
}

Bounds Collider::GetBounds() const {
    Vector3 min, max;
    if (_record && _physics->ColliderBounds(*this, min, max)) {
        Bounds b;
        b.SetMinMax(min, max);
        return b;
    }
    // Without bounds from physics, an empty box at the object's position.
    return Bounds(GetTransform().Position(), Vector3::zero);
}

void Collider::ShapeChanged() {
    if (_record) _physics->ColliderShapeChanged(*this);
}

}  // namespace engine
