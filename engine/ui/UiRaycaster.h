#pragma once
// Makes a canvas hit-testable: put it on the canvas's object. A graphic is hit where the point falls
// inside its (transformed) rectangle and its own finer test, when it is a raycast target, no canvas
// group above blocks raycasts, and every mask around it contains the point. Canvases without a
// raycaster (health bars) are never hit.

#include "engine/core/Behaviour.h"
#include "engine/core/math/Vector2.h"
#include "engine/ui/PointerEventData.h"

#include <vector>

namespace engine {

template <typename T>
class Fields;

class UiRaycaster : public Behaviour {
public:
    static void Describe(Fields<UiRaycaster>& f);

    // Appends this canvas's hits at a screen point (in no particular order).
    void Raycast(const Vector2& screenPoint, std::vector<UiRaycastResult>& out) const;
};

}  // namespace engine
