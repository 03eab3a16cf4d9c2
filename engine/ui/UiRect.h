#pragma once
// The rectangle of a UI object, laid out in its parent's rectangle by anchors and a pivot.
//
// Anchors are fractions of the parent rectangle (0,0 its bottom-left, 1,1 its top-right). With both
// anchors at one point the rectangle has the fixed size sizeDelta; with anchors apart each axis
// stretches with the parent and sizeDelta is what is added to the anchors' span. The pivot is the
// fraction of the rectangle that sits at the object's position, and the point that scale and
// rotation turn about.
//
// The object's Transform is the one truth for position: the anchored position is the pivot's offset
// from the anchors' reference point, read and written through the Transform. When the parent's
// rectangle or the anchors change, the next layout moves the Transform so the anchored position stays.
// Local rect space is the object's local space: the rectangle runs from -pivot * size to
// (1 - pivot) * size. A root rectangle (no parent rectangle) is its own size around its position.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Rect.h"
#include "engine/core/math/Vector2.h"
#include "engine/core/math/Vector3.h"

#include <array>

namespace engine {

template <typename T>
class Fields;

enum class RectAxis { Horizontal = 0, Vertical = 1 };

class UiRect final : public Component {
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 sizeDelta{100.0f, 100.0f};

    static void Describe(Fields<UiRect>& f);

    // The rectangle in local space (the pivot at the origin).
    Rect GetRect() const;
    Vector2 Size() const;
    float Width() const { return Size().x; }
    float Height() const { return Size().y; }
    // Corners in world space: bottom-left, top-left, top-right, bottom-right.
    std::array<Vector3, 4> WorldCorners() const;

    Vector2 AnchoredPosition() const;
    void SetAnchoredPosition(const Vector2& position);
    // Sets sizeDelta so the axis has `size` with the current anchors.
    void SetSizeWithCurrentAnchors(RectAxis axis, float size);
    void SetSize(const Vector2& size);
    // Anchors at the parent's corners, no inset, no offset: the rectangle covers its parent.
    void Stretch();

    // A world point in local rect space (its x and y; z is dropped).
    Vector2 WorldToLocal(const Vector3& world) const;
    bool ContainsLocal(const Vector2& local) const { return GetRect().Contains(local); }

    // The parent's rectangle in the parent's local space; a zero rectangle at the origin without one.
    Rect ParentRect() const;
    UiRect* ParentUiRect() const;
    // Where the anchored position is measured from, in the parent's local space.
    Vector2 AnchorReference() const;

    // Keeps the anchored position across changes of the parent's rectangle, the anchors and the pivot
    // since the last call. The canvas runs this for every rectangle before events and before drawing.
    void SyncLayout() const;

    // Brackets a top-down layout walk (Canvas::UpdateLayout): inside one, a parent already resolved in
    // the same walk is taken as it is, so a walk costs one resolve per rectangle rather than one per
    // ancestor. Nothing may change a rectangle above the one being synced while a walk is open.
    static void BeginLayoutPass();
    static void EndLayoutPass();

private:
    // The rectangle and anchor reference from the fields and the parent's rectangle, recomputed only
    // when one of them differs from what they were at the last resolve.
    void Resolve() const;
    bool FieldsAsResolved() const;

    mutable Vector2 _resolvedAnchorMin, _resolvedAnchorMax, _resolvedPivot, _resolvedSizeDelta;
    mutable Rect _resolvedParentRect;
    mutable ObjectHandle _resolvedParentTransform;
    mutable Ref<UiRect> _resolvedParent;
    mutable Rect _rect;
    mutable Vector2 _reference;
    mutable bool _resolved = false;
    mutable unsigned _resolvedPass = 0;

    mutable Vector2 _syncedReference;
    mutable ObjectHandle _syncedParent;
    mutable bool _synced = false;
};

}  // namespace engine
