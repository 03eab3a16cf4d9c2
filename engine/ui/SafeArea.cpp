/*
 * Keeps one process-wide safe rectangle and turns it into anchors. SetScreenSafeRect stores the
 * pixels as given, and ScreenSafeRect clips them to the current screen size on each read, so a
 * change of screen size needs no new call. Apply divides the clipped result by the screen size and
 * leaves a rectangle that already matches untouched.
 */
#include "engine/ui/SafeArea.h"

#include "engine/core/ProcessReset.h"
#include "engine/data/Fields.h"
#include "engine/platform/Screen.h"
#include "engine/ui/UiRect.h"

#include <optional>

namespace engine {

namespace {
// Empty means no override: the whole screen counts as usable.
std::optional<Rect> g_safeRect;
}

void SafeArea::Describe(Fields<SafeArea>&) {}

Rect SafeArea::ScreenSafeRect() {
    Rect screen{0.0f, 0.0f, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
    if (!g_safeRect) return screen;
    Rect r = *g_safeRect;
    float x0 = Mathf::Clamp(r.XMin(), 0.0f, screen.width), x1 = Mathf::Clamp(r.XMax(), 0.0f, screen.width);
    float y0 = Mathf::Clamp(r.YMin(), 0.0f, screen.height), y1 = Mathf::Clamp(r.YMax(), 0.0f, screen.height);
    if (x1 <= x0 || y1 <= y0) return screen;  // nothing usable: better the whole screen than nothing
    return Rect::MinMaxRect(x0, y0, x1, y1);
}

void SafeArea::SetScreenSafeRect(const Rect& pixels) { g_safeRect = pixels; }
void SafeArea::ResetScreenSafeRect() { g_safeRect.reset(); }

namespace {
const ProcessReset kReset(&SafeArea::ResetScreenSafeRect);
}  // namespace

void SafeArea::Apply(UiRect& rect) const {
    Rect safe = ScreenSafeRect();
    float w = static_cast<float>(Screen::Width()), h = static_cast<float>(Screen::Height());
    // On a 1000 x 2000 screen, a safe rectangle from (0, 100) to (1000, 1900) gives anchors (0,
    // 0.05) and (1, 0.95).
    Vector2 min{safe.XMin() / w, safe.YMin() / h};
    Vector2 max{safe.XMax() / w, safe.YMax() / h};
    if (rect.anchorMin == min && rect.anchorMax == max && rect.sizeDelta == Vector2::zero &&
        rect.AnchoredPosition() == Vector2::zero)
        return;
    rect.SyncLayout();
    rect.anchorMin = min;
    rect.anchorMax = max;
    rect.sizeDelta = Vector2::zero;
    rect.SetAnchoredPosition(Vector2::zero);
}

}  // namespace engine
