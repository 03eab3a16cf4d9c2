/*
 * Holds a capsule's center, radius, height and axis. The setters refuse a bad value and keep the
 * old one, while Sanitize, which has no earlier value to trust, falls back to the defaults.
 * Accepted changes go on through ShapeChanged.
 */
#include "engine/physics/CapsuleCollider.h"

#include "engine/core/Log.h"

#include "engine/data/Fields.h"

#include <cmath>

namespace engine {

void CapsuleCollider::Describe(Fields<CapsuleCollider>& f) {
    f.Include<Collider>();
    f.Field("center", &CapsuleCollider::_center, Vector3::zero);
    f.Field("radius", &CapsuleCollider::_radius, 0.5f);
    f.Field("height", &CapsuleCollider::_height, 2.0f);
    f.Field("direction", &CapsuleCollider::_direction, 1);
}

// Runs from Collider::OnEnable, before physics sees the shape. The fallbacks match the defaults in
// Describe and in the header, so change them together.
void CapsuleCollider::Sanitize() {
    Collider::Sanitize();
    // NaN compares false with everything, so the range test alone would let it through.
    if (!std::isfinite(_radius) || _radius < 0.0f) {
        Log::Error("CapsuleCollider '{}': radius {} is below 0; using 0.5", Name(), _radius);
        _radius = 0.5f;
    }
    if (!std::isfinite(_height) || _height < 0.0f) {
        Log::Error("CapsuleCollider '{}': height {} is below 0; using 2", Name(), _height);
        _height = 2.0f;
    }
    if (_direction < 0 || _direction > 2) {
        Log::Error("CapsuleCollider '{}': direction {} is not 0 (x), 1 (y) or 2 (z); using 1", Name(),
                   _direction);
        _direction = 1;
    }
}

void CapsuleCollider::SetCenter(const Vector3& center) {
    if (!IsFinite(center)) {
        Log::Error("CapsuleCollider '{}': non-finite center refused", Name());
        return;
    }
    _center = center;
    ShapeChanged();
}

void CapsuleCollider::SetRadius(float radius) {
    // Zero is accepted; a refused call notifies nobody.
    if (!std::isfinite(radius) || radius < 0.0f) {
        Log::Error("CapsuleCollider '{}': radius {} refused (finite, at least 0)", Name(), radius);
        return;
    }
    _radius = radius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    if (!std::isfinite(height) || height < 0.0f) {
        Log::Error("CapsuleCollider '{}': height {} refused (finite, at least 0)", Name(), height);
        return;
    }
    _height = height;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
    // Refused rather than clamped, since a neighbouring number would be a different axis, not a
    // close one.
    if (axis < 0 || axis > 2) {
        Log::Error("CapsuleCollider '{}': direction {} refused (0 x, 1 y, 2 z)", Name(), axis);
        return;
    }
    _direction = axis;
    ShapeChanged();
}

}  // namespace engine
