#pragma once
// What the UI tells a handler about the pointer: where it is, where the press began, and which objects
// the press, the click and the drag went to. Positions are screen pixels from the bottom-left corner.

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Vector2.h"
#include "engine/core/math/Vector3.h"

namespace engine {

class Graphic;

// One graphic under a screen point.
struct UiRaycastResult {
    Ref<GameObject> gameObject;
    Ref<Graphic> graphic;
    int sortingOrder = 0;    // the canvas's
    int depth = 0;           // draw order within the canvas; higher is in front
    bool worldSpace = false;
    float distance = 0.0f;   // from the camera, world canvases only
    Vector3 worldPosition;   // the hit on the canvas plane
    Vector2 screenPosition;
};

struct PointerEventData {
    Vector2 position;
    Vector2 delta;          // since the previous frame
    Vector2 pressPosition;
    int button = 0;
    UiRaycastResult currentRaycast;
    UiRaycastResult pressRaycast;
    // The object whose down handler took the press (or the click handler above the pressed graphic).
    Ref<GameObject> pointerPress;
    // The graphic's object that was pressed, whatever handled it.
    Ref<GameObject> rawPointerPress;
    Ref<GameObject> pointerDrag;
    bool dragging = false;
    // Cleared when a drag takes the press over; a release then clicks nothing.
    bool eligibleForClick = false;
    // A handler may mark the event used; the UI itself does not read it.
    bool used = false;
};

}  // namespace engine
