#pragma once
// The drawable surface's size in pixels and the display's density. The window keeps these current;
// headless runs use fixed values, so game code sees the same numbers on every run and never a zero.

namespace engine {

class Screen {
public:
    static constexpr int kHeadlessWidth = 540;  // portrait 9:16, the window's default size
    static constexpr int kHeadlessHeight = 960;
    // A phone's baseline density, used when the system reports none (headless, some X servers).
    static constexpr float kFallbackDpi = 160.0f;

    static int Width() { return _width; }
    static int Height() { return _height; }
    static float Dpi() { return _dpi; }

    // Sizes below 1 pixel are refused with a warning: readers divide by these.
    static void SetSize(int width, int height);
    // Zero, negative or non-finite densities fall back to kFallbackDpi.
    static void SetDpi(float dpi);
    static void ResetToHeadless();

private:
    static inline int _width = kHeadlessWidth;
    static inline int _height = kHeadlessHeight;
    static inline float _dpi = kFallbackDpi;
};

}  // namespace engine
