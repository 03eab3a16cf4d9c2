#pragma once
// Fits its rectangle to the part of the screen that no notch, rounded corner or system bar covers.
// Put it on a direct child of an overlay canvas; the canvas applies it on every layout. The screen's
// safe rectangle is set by the platform (or a test) and is the whole screen until then.

#include "engine/core/Component.h"
#include "engine/core/math/Rect.h"

namespace engine {

template <typename T>
class Fields;
class UiRect;

class SafeArea final : public Component {
public:
    static void Describe(Fields<SafeArea>& f);

    // Screen pixels, origin bottom-left. Clipped to the screen when applied.
    static Rect ScreenSafeRect();
    static void SetScreenSafeRect(const Rect& pixels);
    // Back to "the whole screen".
    static void ResetScreenSafeRect();

    // Sets the rectangle's anchors to the safe rectangle's share of the screen.
    void Apply(UiRect& rect) const;
};

}  // namespace engine
