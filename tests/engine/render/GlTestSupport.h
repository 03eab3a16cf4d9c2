#pragma once
// Windowed render tests: a hidden window with its GL context (Xvfb in CI), and pixel statistics.

#include "engine/core/math/Color.h"
#include "engine/core/math/Vector3.h"
#include "engine/platform/Window.h"
#include "engine/render/Image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace test {

inline std::unique_ptr<engine::Window> OpenHiddenWindow(bool gles = false) {
    engine::WindowOptions options;
    options.hidden = true;
    options.openGlEs = gles;
    return engine::Window::Open(options);
}

// Needs a display: CI runs the tests under xvfb-run when DISPLAY is unset.
#define RAZOR_REQUIRE_WINDOW(window)                                                                      \
    if (!(window))                                                                                        \
    GTEST_SKIP() << "no display or no GL context (DISPLAY=" << (std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "") \
                 << "); run under xvfb-run"

// Mean colour of the (2r+1)^2 pixels around a screen point (origin bottom-left).
inline engine::Color MeanAround(const engine::Image& image, const engine::Vector3& screen, int r = 3) {
    int cx = static_cast<int>(screen.x), cy = static_cast<int>(screen.y);
    float sum[3] = {0, 0, 0};
    int n = 0;
    for (int y = cy - r; y <= cy + r; ++y)
        for (int x = cx - r; x <= cx + r; ++x) {
            if (x < 0 || y < 0 || x >= image.Width() || y >= image.Height()) continue;
            engine::Color32 p = image.GetScreenPixel(x, y);
            sum[0] += p.r;
            sum[1] += p.g;
            sum[2] += p.b;
            ++n;
        }
    if (n == 0) return engine::Color::clear;
    return {sum[0] / n / 255.0f, sum[1] / n / 255.0f, sum[2] / n / 255.0f, 1.0f};
}

inline float Luminance(const engine::Color& c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

// Which channel clearly leads (0 r, 1 g, 2 b), or -1 when none leads by `margin`.
inline int Dominant(const engine::Color& c, float margin = 0.08f) {
    float v[3] = {c.r, c.g, c.b};
    int best = static_cast<int>(std::max_element(v, v + 3) - v);
    for (int i = 0; i < 3; ++i)
        if (i != best && v[best] - v[i] < margin) return -1;
    return best;
}

}  // namespace test
