/*
 * Scrolls a content rectangle by changing its anchored position, following the pointer during a
 * drag and gliding on the remaining velocity afterwards. A drag records where pointer and content
 * began and computes each position from those, so errors do not add up. LateUpdate measures the
 * velocity while dragging and uses it up after release. Both phases correct the result with
 * ClampOffset, and all movement goes through MoveContentTo.
 */
#include "engine/ui/ScrollView.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/data/Fields.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/UiRect.h"

namespace engine {

void ScrollView::Describe(Fields<ScrollView>& f) {
    f.Field("content", &ScrollView::content);
    f.Field("viewport", &ScrollView::viewport);
    f.Field("horizontal", &ScrollView::horizontal);
    f.Field("vertical", &ScrollView::vertical);
    f.Field("movementType", &ScrollView::movementType);
    f.Field("inertia", &ScrollView::inertia);
    f.Field("decelerationRate", &ScrollView::decelerationRate);
}

UiRect* ScrollView::ViewportRect() const {
    if (UiRect* v = viewport.Get()) return v;
    return GetComponent<UiRect>();
}

Rect ScrollView::ViewRect() const {
    UiRect* v = ViewportRect();
    return v ? v->GetRect() : Rect{};
}

Rect ScrollView::ContentBounds() const {
    UiRect* c = content.Get();
    UiRect* v = ViewportRect();
    if (!c || !v) return {};
    // All four corners are converted, so the box in viewport space also encloses content that is
    // rotated or scaled.
    auto corners = c->WorldCorners();
    Vector2 lo = v->WorldToLocal(corners[0]), hi = lo;
    for (const Vector3& w : corners) {
        Vector2 p = v->WorldToLocal(w);
        lo = Vector2::Min(lo, p);
        hi = Vector2::Max(hi, p);
    }
    return Rect::MinMaxRect(lo.x, lo.y, hi.x, hi.y);
}

// Returns the shift that would bring the content, once moved by delta, back to the view's edges;
// zero when it already fits the rule.
Vector2 ScrollView::ClampOffset(const Vector2& delta) const {
    if (movementType != ScrollMovement::Clamped) return Vector2::zero;
    Rect view = ViewRect();
    Rect bounds = ContentBounds();
    bounds.x += delta.x;
    bounds.y += delta.y;
    UiRect* c = content.Get();
    Vector2 pivot = c ? c->pivot : Vector2{0.5f, 0.5f};
    Vector2 offset;
    for (int axis = 0; axis < 2; ++axis) {
        float vMin = axis == 0 ? view.XMin() : view.YMin(), vMax = axis == 0 ? view.XMax() : view.YMax();
        float cMin = axis == 0 ? bounds.XMin() : bounds.YMin(), cMax = axis == 0 ? bounds.XMax() : bounds.YMax();
        // Content smaller than the view counts as the view's size, spread around the content's pivot.
        float excess = (vMax - vMin) - (cMax - cMin);
        // In a view from 0 to 100, content from 40 to 100 with pivot 1 has an excess of 40 and
        // counts as 0 to 100, so it rests at the top with no offset.
        if (excess > 0.0f) {
            float p = axis == 0 ? pivot.x : pivot.y;
            cMin -= excess * p;
            cMax += excess * (1.0f - p);
        }
        // A gap at the low edge is closed first: a view from 0 to 100 and content from 20 to 170
        // give -20.
        float o = 0.0f;
        if (cMin > vMin)
            o = vMin - cMin;
        else if (cMax < vMax)
            o = vMax - cMax;
        (axis == 0 ? offset.x : offset.y) = o;
    }
    return offset;
}

Vector2 ScrollView::InViewport(const Vector2& screen, const UiRaycastResult& hit) const {
    UiRect* v = ViewportRect();
    if (!v) return screen;
    // On an overlay canvas screen pixels serve as world coordinates; a world canvas needs the hit
    // point on its plane.
    Vector3 world = hit.worldSpace ? hit.worldPosition : Vector3{screen.x, screen.y, 0.0f};
    return v->WorldToLocal(world);
}

void ScrollView::MoveContentTo(Vector2 anchored) {
    UiRect* c = content.Get();
    if (!c) return;
    Vector2 current = c->AnchoredPosition();
    // A locked axis keeps its current value, so a move along that axis alone ends at the equality
    // check without an event.
    if (!horizontal) anchored.x = current.x;
    if (!vertical) anchored.y = current.y;
    if (anchored == current) return;
    c->SetAnchoredPosition(anchored);
    onValueChanged.Invoke(anchored);
}

// A press stops content that is still gliding, even if no drag follows.
void ScrollView::OnPointerDown(PointerEventData&) { _velocity = Vector2::zero; }

void ScrollView::OnBeginDrag(PointerEventData& e) {
    UiRect* c = content.Get();
    if (!c || !IsActiveAndEnabled()) return;
    _dragging = true;
    _velocity = Vector2::zero;
    // From the press, not from where the drag threshold was crossed: the content stays under the finger.
    _pointerStart = InViewport(e.pressPosition, e.pressRaycast);
    _contentStart = c->AnchoredPosition();
    _previousPosition = _contentStart;
}

void ScrollView::OnDrag(PointerEventData& e) {
    UiRect* c = content.Get();
    if (!_dragging || !c) return;
    // The content follows the pointer one to one (the content is a direct child of the viewport).
    MoveContentTo(_contentStart + (InViewport(e.position, e.currentRaycast) - _pointerStart));
    // Corrects after the move, so a drag past the edge may report two changes: the overshoot and
    // the return.
    Vector2 offset = ClampOffset(Vector2::zero);
    if (offset != Vector2::zero) MoveContentTo(c->AnchoredPosition() + offset);
}

void ScrollView::OnEndDrag(PointerEventData&) { _dragging = false; }

void ScrollView::LateUpdate() {
    UiRect* c = content.Get();
    if (!c) return;
    float dt = Time::unscaledDeltaTime;
    Vector2 position = c->AnchoredPosition();
    if (_dragging) {
        // Blends towards the latest speed instead of taking it whole, so one uneven frame before
        // release does not decide the glide. At 60 frames per second the weight is about 0.17.
        if (dt > 0.0f && inertia) _velocity = Vector2::Lerp(_velocity, (position - _previousPosition) / dt, Mathf::Min(dt * 10.0f, 1.0f));
    } else {
        if (inertia && _velocity != Vector2::zero && dt > 0.0f) {
            // The rate is the share of speed left after one second, whatever the frame rate: at
            // 0.1, a speed of 1000 drops to 100.
            _velocity = _velocity * Mathf::Pow(Mathf::Clamp01(decelerationRate), dt);
            // The decay alone only approaches zero, so speeds below 1 unit per second are cut off.
            if (_velocity.SqrMagnitude() < 1.0f) _velocity = Vector2::zero;
            MoveContentTo(position + _velocity * dt);
        } else if (!inertia) {
            _velocity = Vector2::zero;
        }
        Vector2 offset = ClampOffset(Vector2::zero);
        if (offset != Vector2::zero) {
            // Only the axis that met an edge loses its speed; the other glides on.
            if (offset.x != 0.0f) _velocity.x = 0.0f;
            if (offset.y != 0.0f) _velocity.y = 0.0f;
            MoveContentTo(c->AnchoredPosition() + offset);
        }
    }
    // Taken after clamping, so the next velocity reflects movement that really happened.
    _previousPosition = c->AnchoredPosition();
}

}  // namespace engine
