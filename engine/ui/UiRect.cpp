/*
 * Works out a UI rectangle from its parent's rectangle and keeps the Transform's local position in
 * step with it. Sizes are computed afresh on each call, climbing the parents through ParentRect.
 * Position is kept differently: SyncLayout remembers the last anchor reference and parent and
 * shifts the Transform by the change, so AnchoredPosition and its setter run it before they use
 * _syncedReference.
 */
#include "engine/ui/UiRect.h"

#include "engine/core/GameObject.h"
#include "engine/data/Fields.h"

namespace engine {

void UiRect::Describe(Fields<UiRect>& f) {
    f.Field("anchorMin", &UiRect::anchorMin);
    f.Field("anchorMax", &UiRect::anchorMax);
    f.Field("pivot", &UiRect::pivot);
    f.Field("sizeDelta", &UiRect::sizeDelta);
}

// Looks at the direct parent alone: a plain object in between makes the child a root for layout.
UiRect* UiRect::ParentUiRect() const {
    Transform* parent = GetTransform().Parent();
    return parent ? parent->GetGameObject().GetComponent<UiRect>() : nullptr;
}

Rect UiRect::ParentRect() const {
    if (UiRect* parent = ParentUiRect()) return parent->GetRect();
    return {};
}

Vector2 UiRect::Size() const {
    Vector2 parentSize = ParentRect().Size();
    // With anchors from 0 to 1, a parent 200 wide and sizeDelta.x = -20, the width is 1 * 200 - 20
    // = 180.
    return Vector2::Scale(anchorMax - anchorMin, parentSize) + sizeDelta;
}

Rect UiRect::GetRect() const {
    Vector2 size = Size();
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

Vector2 UiRect::AnchorReference() const {
    Rect parent = ParentRect();
    Vector2 low = parent.Min() + Vector2::Scale(anchorMin, parent.Size());
    Vector2 high = parent.Min() + Vector2::Scale(anchorMax, parent.Size());
    // For a parent from -100 to 100 with anchors 0.25 and 0.75, low is -50 and high is 50; a pivot
    // of 0.5 gives 0.
    return low + Vector2::Scale(high - low, pivot);
}

void UiRect::SyncLayout() const {
    Transform& t = GetTransform();
    ObjectHandle parent = t.Parent() ? t.Parent()->Handle() : ObjectHandle{};
    Vector2 reference = AnchorReference();
    // A new parent keeps the local position it was given; only changes under one parent move it.
    if (_synced && parent == _syncedParent && reference != _syncedReference) {
        Vector3 p = t.LocalPosition();
        Vector2 shift = reference - _syncedReference;
        t.SetLocalPosition({p.x + shift.x, p.y + shift.y, p.z});
    }
    // Recorded even when nothing moved, so the next call measures its shift from here.
    _syncedReference = reference;
    _syncedParent = parent;
    _synced = true;
}

Vector2 UiRect::AnchoredPosition() const {
    SyncLayout();
    Vector3 p = GetTransform().LocalPosition();
    return Vector2{p.x, p.y} - _syncedReference;
}

void UiRect::SetAnchoredPosition(const Vector2& position) {
    SyncLayout();
    Transform& t = GetTransform();
    Vector3 p = t.LocalPosition();
    t.SetLocalPosition({_syncedReference.x + position.x, _syncedReference.y + position.y, p.z});
}

void UiRect::SetSizeWithCurrentAnchors(RectAxis axis, float size) {
    int i = static_cast<int>(axis);
    Vector2 parentSize = ParentRect().Size();
    // The reverse of Size: a width of 180 under a 200 wide parent with anchors 0 to 1 stores 180 -
    // 200 = -20.
    float span = i == 0 ? (anchorMax.x - anchorMin.x) * parentSize.x : (anchorMax.y - anchorMin.y) * parentSize.y;
    (i == 0 ? sizeDelta.x : sizeDelta.y) = size - span;
}

void UiRect::SetSize(const Vector2& size) {
    SetSizeWithCurrentAnchors(RectAxis::Horizontal, size.x);
    SetSizeWithCurrentAnchors(RectAxis::Vertical, size.y);
}

void UiRect::Stretch() {
    SyncLayout();
    anchorMin = Vector2::zero;
    anchorMax = Vector2::one;
    sizeDelta = Vector2::zero;
    // The new anchors move the reference, so this syncs to it first and then puts the pivot on it.
    SetAnchoredPosition(Vector2::zero);
}

std::array<Vector3, 4> UiRect::WorldCorners() const {
    Rect r = GetRect();
    const Transform& t = GetTransform();
    return {t.TransformPoint({r.XMin(), r.YMin(), 0.0f}), t.TransformPoint({r.XMin(), r.YMax(), 0.0f}),
            t.TransformPoint({r.XMax(), r.YMax(), 0.0f}), t.TransformPoint({r.XMax(), r.YMin(), 0.0f})};
}

Vector2 UiRect::WorldToLocal(const Vector3& world) const {
    Vector3 local = GetTransform().InverseTransformPoint(world);
    return {local.x, local.y};
}

}  // namespace engine
