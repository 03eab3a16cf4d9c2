#pragma once
// The game's view in pixels and the display's density. The view is what the game draws and lays its
// UI out in; in a window of another shape it sits centred in the drawable surface (letterboxed or
// pillarboxed) so the layout stays the one it was made for. The window keeps these current; headless
// runs use fixed values, so game code sees the same numbers on every run and never a zero.

#include "engine/core/math/Vector2.h"

namespace engine {

// Whole pixels of the drawable surface, origin bottom-left.
struct ScreenRect {
    int x = 0;
    int y = 0;
    int width = 1;
    int height = 1;
    bool operator==(const ScreenRect&) const = default;
};

class Screen {
public:
    static constexpr int kHeadlessWidth = 540;  // portrait 9:16, the window's default size
    static constexpr int kHeadlessHeight = 960;
    // A phone's baseline density, used when the system reports none (headless, some X servers).
    static constexpr float kFallbackDpi = 160.0f;

    // The view's size.
    static int Width() { return _view.width; }
    static int Height() { return _view.height; }
    static float Dpi() { return _dpi; }
    // Where the view lies in the drawable surface, and that surface's size.
    static ScreenRect ViewRect() { return _view; }
    static int DrawableWidth() { return _drawableWidth; }
    static int DrawableHeight() { return _drawableHeight; }

    // The largest centred rectangle of `aspect` (width over height) inside the drawable surface; the
    // whole surface when `aspect` is 0 or less.
    static ScreenRect Fit(int drawableWidth, int drawableHeight, float aspect);
    // A drawable-surface point (origin bottom-left) in view pixels; outside the view it lies below 0
    // or beyond the view's size.
    static Vector2 DrawableToView(Vector2 point);

    // The view fills the whole surface. Sizes below 1 pixel are refused with a warning: readers
    // divide by these.
    static void SetSize(int width, int height);
    // The view keeps `aspect` inside a surface of this size (Fit).
    static void SetDrawableSize(int drawableWidth, int drawableHeight, float aspect);
    // Zero, negative or non-finite densities fall back to kFallbackDpi.
    static void SetDpi(float dpi);
    static void ResetToHeadless();

private:
    static inline ScreenRect _view{0, 0, kHeadlessWidth, kHeadlessHeight};
    static inline int _drawableWidth = kHeadlessWidth;
    static inline int _drawableHeight = kHeadlessHeight;
    static inline float _dpi = kFallbackDpi;
};

}  // namespace engine
