/*
 * Holds a sphere's centre and radius: Describe binds the fields directly, past the setters'
 * checks, so Sanitize repairs a bad radius, while the setters refuse bad values and report
 * accepted ones through ShapeChanged.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/core/Log.h"

#include "engine/data/Fields.h"

#include <cmath>

namespace engine {

void SphereCollider::Describe(Fields<SphereCollider>& f) {
    f.Include<Collider>();
    f.Field("center", &SphereCollider::_center, Vector3::zero);
    f.Field("radius", &SphereCollider::_radius, 0.5f);
}

void SphereCollider::Sanitize() {
    Collider::Sanitize();
    // The finite test is needed beside the comparison, because NaN < 0 is false. A radius of 0
    // passes.
    if (!std::isfinite(_radius) || _radius < 0.0f) {
        Log::Error("SphereCollider '{}': radius {} is below 0; using 0.5", Name(), _radius);
        _radius = 0.5f;
    }
}

void SphereCollider::SetCenter(const Vector3& center) {
    if (!IsFinite(center)) {
        Log::Error("SphereCollider '{}': non-finite center refused", Name());
        return;
    }
    _center = center;
    ShapeChanged();
}

void SphereCollider::SetRadius(float radius) {
    if (!std::isfinite(radius) || radius < 0.0f) {
        Log::Error("SphereCollider '{}': radius {} refused (finite, at least 0)", Name(), radius);
        return;
    }
    _radius = radius;
    ShapeChanged();
}

}  // namespace engine
