/*
 * Tracks the drawable surface and the view rectangle inside it, which Fit centres at a wanted
 * aspect ratio. The view and the drawable size are updated together, and a refused size leaves
 * both as they were.
 */
#include "engine/platform/Screen.h"

#include "engine/core/Log.h"
#include "engine/core/ProcessReset.h"

#include <algorithm>
#include <cmath>

namespace engine {

ScreenRect Screen::Fit(int drawableWidth, int drawableHeight, float aspect) {
    int dw = std::max(1, drawableWidth), dh = std::max(1, drawableHeight);
    // The negated comparison also catches NaN; without a usable aspect the view fills the surface.
    if (!(aspect > 0.0f) || !std::isfinite(aspect)) return {0, 0, dw, dh};
    int w = dw, h = dh;
    // For 1920x1080 at 4:3 the surface is too wide, so w = 1080 * 4/3 = 1440 and the view starts
    // at x = (1920 - 1440) / 2 = 240.
    if (static_cast<double>(dw) / dh > aspect)
        w = std::clamp(static_cast<int>(std::lround(dh * static_cast<double>(aspect))), 1, dw);  // bars left and right
    else
        h = std::clamp(static_cast<int>(std::lround(dw / static_cast<double>(aspect))), 1, dh);  // bars above and below
    return {(dw - w) / 2, (dh - h) / 2, w, h};
}

Vector2 Screen::DrawableToView(Vector2 point) {
    // Points in the bars are not clamped: with a view starting at x = 240, a point at 100 gives
    // -140.
    return {point.x - static_cast<float>(_view.x), point.y - static_cast<float>(_view.y)};
}

void Screen::SetSize(int width, int height) {
    if (width < 1 || height < 1) {
        Log::Warning("Screen: ignored a size of {}x{} pixels", width, height);
        return;
    }
    _view = {0, 0, width, height};
    _drawableWidth = width;
    _drawableHeight = height;
}

void Screen::SetDrawableSize(int drawableWidth, int drawableHeight, float aspect) {
    if (drawableWidth < 1 || drawableHeight < 1) {
        Log::Warning("Screen: ignored a size of {}x{} pixels", drawableWidth, drawableHeight);
        return;
    }
    _view = Fit(drawableWidth, drawableHeight, aspect);
    _drawableWidth = drawableWidth;
    _drawableHeight = drawableHeight;
}

void Screen::SetDpi(float dpi) { _dpi = std::isfinite(dpi) && dpi > 0.0f ? dpi : kFallbackDpi; }

void Screen::ResetToHeadless() {
    SetSize(kHeadlessWidth, kHeadlessHeight);
    _dpi = kFallbackDpi;
}

namespace {
const ProcessReset kReset(&Screen::ResetToHeadless);
}  // namespace

}  // namespace engine
