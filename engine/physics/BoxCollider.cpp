/*
 * Stores a box's center and size, refuses non-finite values in the setters and reports each
 * accepted change through ShapeChanged.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/core/Log.h"
#include "engine/data/Fields.h"

namespace engine {

void BoxCollider::Describe(Fields<BoxCollider>& f) {
    f.Include<Collider>();
    f.Field("center", &BoxCollider::_center, Vector3::zero);
    f.Field("size", &BoxCollider::_size, Vector3::one);
}

// Collider::OnEnable calls this before the collider joins physics, so a described size of (-2, 1,
// 3) is (2, 1, 3) by then.
void BoxCollider::Sanitize() {
    Collider::Sanitize();
    _size = {Mathf::Abs(_size.x), Mathf::Abs(_size.y), Mathf::Abs(_size.z)};
}

void BoxCollider::SetCenter(const Vector3& center) {
    if (!IsFinite(center)) {
        Log::Error("BoxCollider '{}': non-finite center refused", Name());
        return;
    }
    _center = center;
    ShapeChanged();
}

void BoxCollider::SetSize(const Vector3& size) {
    if (!IsFinite(size)) {
        Log::Error("BoxCollider '{}': non-finite size refused", Name());
        return;
    }
    _size = {Mathf::Abs(size.x), Mathf::Abs(size.y), Mathf::Abs(size.z)};
    ShapeChanged();
}

}  // namespace engine
