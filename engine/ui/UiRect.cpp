/*
 * Turns anchors, pivot and sizeDelta into a local rectangle and an anchor reference point, and
 * moves the Transform when that point shifts. The getters go through Resolve, which brings the
 * parent chain up to date first and then recomputes only if an input changed. SyncLayout builds on
 * it: it compares the new reference with the last one synced and shifts the local position by the
 * difference. Position setters sync first, so a pending shift is never applied on top of a
 * position just written. The pass counter is shared by every rectangle.
 */
#include "engine/ui/UiRect.h"

#include "engine/core/GameObject.h"
#include "engine/data/Fields.h"

#include <bit>
#include <cstdint>

namespace engine {

void UiRect::Describe(Fields<UiRect>& f) {
    f.Field("anchorMin", &UiRect::anchorMin);
    f.Field("anchorMax", &UiRect::anchorMax);
    f.Field("pivot", &UiRect::pivot);
    f.Field("sizeDelta", &UiRect::sizeDelta);
}

namespace {

unsigned g_passCount = 0;
unsigned g_openPass = 0;  // 0 outside a layout walk

// Bit for bit: Vector2's == allows a tolerance, and a cached result must be the one a fresh resolve gives.
bool Same(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }
bool Same(const Vector2& a, const Vector2& b) { return Same(a.x, b.x) && Same(a.y, b.y); }
bool Same(const Rect& a, const Rect& b) { return Same(a.x, b.x) && Same(a.y, b.y) && Same(a.width, b.width) && Same(a.height, b.height); }

}  // namespace

// Skips 0 when the counter wraps, because 0 means that no walk is open: after 4294967295 the
// increment gives 0, and the second one makes the pass 1.
void UiRect::BeginLayoutPass() { g_openPass = ++g_passCount == 0 ? ++g_passCount : g_passCount; }
void UiRect::EndLayoutPass() { g_openPass = 0; }

UiRect* UiRect::ParentUiRect() const {
    Transform* parent = GetTransform().Parent();
    if (!parent) return nullptr;
    // The remembered parent saves a component lookup, but it holds only while the Transform still
    // hangs under the same parent. An empty reference falls through to the lookup, so a rectangle
    // added to the parent later is found.
    if (parent->Handle() == _resolvedParentTransform)
        if (UiRect* known = _resolvedParent.Get()) return known;
    return parent->GetGameObject().GetComponent<UiRect>();
}

bool UiRect::FieldsAsResolved() const {
    return _resolved && Same(anchorMin, _resolvedAnchorMin) && Same(anchorMax, _resolvedAnchorMax) &&
           Same(pivot, _resolvedPivot) && Same(sizeDelta, _resolvedSizeDelta);
}

void UiRect::Resolve() const {
    Transform* parentTransform = GetTransform().Parent();
    ObjectHandle parentHandle = parentTransform ? parentTransform->Handle() : ObjectHandle{};
    UiRect* parent = ParentUiRect();
    Rect parentRect;
    if (parent) {
        // Outside a walk the whole ancestor chain is resolved each time. Inside one, the parent's
        // stamp is enough, unless its fields were edited since.
        bool current = g_openPass != 0 && parent->_resolvedPass == g_openPass && parent->FieldsAsResolved();
        if (!current) parent->Resolve();
        parentRect = parent->_rect;
    }
    bool same = FieldsAsResolved() && parentHandle == _resolvedParentTransform && _resolvedParent.Get() == parent &&
                Same(parentRect, _resolvedParentRect);
    if (!same) {
        // With anchors 0 and 1 on x, a parent 800 wide and sizeDelta.x -20, the width is 800 - 20
        // = 780; pivot 0.5 then puts the left edge at -390.
        Vector2 size = Vector2::Scale(anchorMax - anchorMin, parentRect.Size()) + sizeDelta;
        _rect = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
        Vector2 low = parentRect.Min() + Vector2::Scale(anchorMin, parentRect.Size());
        Vector2 high = parentRect.Min() + Vector2::Scale(anchorMax, parentRect.Size());
        _reference = low + Vector2::Scale(high - low, pivot);
        _resolvedAnchorMin = anchorMin;
        _resolvedAnchorMax = anchorMax;
        _resolvedPivot = pivot;
        _resolvedSizeDelta = sizeDelta;
        _resolvedParentRect = parentRect;
        _resolvedParentTransform = parentHandle;
        _resolvedParent = Ref<UiRect>(parent);
        _resolved = true;
    }
    // Stamped even when nothing was recomputed, so children in this walk can skip resolving this
    // rectangle again.
    _resolvedPass = g_openPass;
}

Rect UiRect::ParentRect() const {
    Resolve();
    return _resolvedParentRect;
}

Vector2 UiRect::Size() const {
    Resolve();
    return _rect.Size();
}

Rect UiRect::GetRect() const {
    Resolve();
    return _rect;
}

Vector2 UiRect::AnchorReference() const {
    Resolve();
    return _reference;
}

void UiRect::SyncLayout() const {
    Transform& t = GetTransform();
    ObjectHandle parent = t.Parent() ? t.Parent()->Handle() : ObjectHandle{};
    Vector2 reference = AnchorReference();
    // A new parent keeps the local position it was given; only changes under one parent move it.
    if (_synced && parent == _syncedParent && reference != _syncedReference) {
        // If the reference moves from x 0 to x 50, a local x of 10 becomes 60 and the anchored x
        // stays 10. The first sync only records the reference.
        Vector3 p = t.LocalPosition();
        Vector2 shift = reference - _syncedReference;
        t.SetLocalPosition({p.x + shift.x, p.y + shift.y, p.z});
    }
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

// An anchor span of 0.5 in a parent 800 wide is 400, so asking for 300 stores -100. Without a
// parent rectangle the span is 0 and sizeDelta is the size itself.
void UiRect::SetSizeWithCurrentAnchors(RectAxis axis, float size) {
    int i = static_cast<int>(axis);
    Vector2 parentSize = ParentRect().Size();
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
    // Must follow the anchor changes, since the position is measured from the reference they give.
    SetAnchoredPosition(Vector2::zero);
}

std::array<Vector3, 4> UiRect::WorldCorners() const {
    // Gives the current size but does not move the Transform; a pending shift shows here only
    // after SyncLayout.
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
