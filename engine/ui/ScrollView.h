#pragma once
// A viewport onto a larger content panel that a drag moves (horizontally, vertically or both), with
// the content kept covering the viewport when clamped and gliding on after release with inertia,
// slowing by decelerationRate per second of real time. Code may also move the content directly
// (its Transform, in world units); a clamped view pulls it back inside at the next frame.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Rect.h"
#include "engine/core/math/Vector2.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/UiEvent.h"
#include "engine/ui/UiEventHandlers.h"

namespace engine {

template <typename T>
class Fields;
class UiRect;

enum class ScrollMovement { Unrestricted, Clamped };

class ScrollView : public Behaviour, public PointerDownHandler, public DragHandler {
public:
    Ref<UiRect> content;
    // When empty, this object's own rectangle.
    Ref<UiRect> viewport;
    bool horizontal = false;
    bool vertical = true;
    ScrollMovement movementType = ScrollMovement::Clamped;
    bool inertia = true;
    float decelerationRate = 0.135f;  // share of the speed left after one second
    UiEvent<Vector2> onValueChanged;   // the content's anchored position

    static void Describe(Fields<ScrollView>& f);

    void LateUpdate() override;

    UiRect* ViewportRect() const;
    // The viewport's rectangle in its own local space.
    Rect ViewRect() const;
    // The content's bounds in the viewport's local space.
    Rect ContentBounds() const;
    Vector2 Velocity() const { return _velocity; }
    void StopMovement() { _velocity = Vector2::zero; }
    bool IsDragging() const { return _dragging; }

    void OnPointerDown(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;

private:
    // How far the content must move to cover the viewport again (zero when it does).
    Vector2 ClampOffset(const Vector2& delta) const;
    Vector2 InViewport(const Vector2& screen, const UiRaycastResult& hit) const;
    void MoveContentTo(Vector2 anchored);

    bool _dragging = false;
    Vector2 _pointerStart;
    Vector2 _contentStart;
    Vector2 _previousPosition;
    Vector2 _velocity;
};

}  // namespace engine
