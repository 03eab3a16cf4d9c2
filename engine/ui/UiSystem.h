#pragma once
// The UI's place in the frame: pointer routing at the frame's start and the draw list at render.
//
// Add it after the InputSystem, so its BeginFrame reads this frame's latched pointer (subsystems run
// in the order they were added). In a window, AttachRenderer hooks the drawing into the render
// system as an overlay pass, which runs after every camera has drawn: the UI lies over the 3-D image
// and is part of the frame that is shown and read back for screenshots.
//
// Pointer routing (the primary pointer: mouse button 0 or the first finger), UI first: events are
// delivered at the frame's start, before any Update, so game code that asks IsPointerOverUi in its
// Update or LateUpdate sees the UI's answer for this frame.
//   - press: the top hit graphic (over every canvas with a UiRaycaster) gets PointerDown on its
//     nearest handler up the hierarchy; that object owns the press.
//   - release: the press's owner always gets PointerUp, wherever the pointer is; it gets
//     PointerClick only when the pointer is released over it and no drag took the press over.
//   - drag: after dragThreshold pixels, the nearest drag handler above the pressed graphic gets
//     BeginDrag/Drag/EndDrag; if that is not the press's owner (a button in a scroll view), the owner
//     gets PointerUp at once and no click follows.
//   - hover: enter and exit along the hierarchy, following the mouse; after a finger lifts, none.
//     A mouse is routed every frame (the UI may move under a still mouse); after a finger lifts,
//     frames with no press, release or movement are not routed at all, so Pointer().currentRaycast
//     then keeps the last routed frame's hit.
// The selected object (the last control pressed, or none after a press on nothing) gets OnSelect and
// OnDeselect; typed text goes to it when it is a focused input field.

#include "engine/core/Ref.h"
#include "engine/core/Subsystem.h"
#include "engine/core/math/Vector2.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/UiDrawList.h"

#include <memory>
#include <vector>

namespace engine {

class GameObject;
class RenderSystem;

class UiSystem : public Subsystem {
public:
    UiSystem();
    ~UiSystem() override;

    // Pixels the pointer moves from the press before a drag begins.
    float dragThreshold = 10.0f;

    // The current World's, or nullptr.
    static UiSystem* Current();

    void BeginFrame() override;

    // Places every root canvas and keeps its rectangles' anchored positions.
    void UpdateLayout();

    // Every graphic hit at a screen point, front first: overlay canvases by sorting order (highest
    // first), then world-space canvases nearest first; within a canvas, later-drawn first.
    std::vector<UiRaycastResult> RaycastAll(const Vector2& screenPoint);
    bool IsPointerOverUi(const Vector2& screenPoint) { return !RaycastAll(screenPoint).empty(); }
    // At the primary pointer's position.
    bool IsPointerOverUi();

    GameObject* Selected() const { return _selected.Get(); }
    void SetSelected(GameObject* object);

    // The press in progress, if any (what handlers were given).
    const PointerEventData& Pointer() const { return _pointer; }
    bool IsPressed() const { return _pressed; }

    // This frame's UI as it will be drawn, built the first time it is asked for in a frame (the attached
    // renderer asks while drawing; headless, nothing builds it unless a reader asks).
    const UiDrawList& DrawList();
    void BuildDrawList(UiDrawList& out);

    // Draws the UI with GL on this render system's frame from now on. False (drawing nothing) when the
    // render system is headless or the UI shader does not build.
    bool AttachRenderer(RenderSystem& render);

private:
    // `laidOut`: nothing has changed since the last UpdateLayout.
    void RoutePointer(bool laidOut);
    // Whether a focused field took any text.
    bool RouteText();
    std::vector<UiRaycastResult> RaycastLaidOut(const Vector2& screenPoint);
    void UpdateHover(GameObject* over);

    PointerEventData _pointer;
    bool _pressed = false;
    bool _pressByTouch = false;
    Ref<GameObject> _hovered;
    Ref<GameObject> _selected;
    Vector2 _lastPosition;
    UiDrawList _drawList;
    int _drawListFrame = -1;
    // Shared with the render system's overlay pass, which may outlive this system (or die first).
    struct RendererLink;
    std::shared_ptr<RendererLink> _link;
};

}  // namespace engine
