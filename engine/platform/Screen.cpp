#include "engine/platform/Screen.h"

#include "engine/core/Log.h"
#include "engine/core/ProcessReset.h"

#include <cmath>

namespace engine {

void Screen::SetSize(int width, int height) {
    if (width < 1 || height < 1) {
        Log::Warning("Screen: ignored a size of {}x{} pixels", width, height);
        return;
    }
    _width = width;
    _height = height;
}

void Screen::SetDpi(float dpi) { _dpi = std::isfinite(dpi) && dpi > 0.0f ? dpi : kFallbackDpi; }

void Screen::ResetToHeadless() {
    _width = kHeadlessWidth;
    _height = kHeadlessHeight;
    _dpi = kFallbackDpi;
}

namespace {
const ProcessReset kReset(&Screen::ResetToHeadless);
}  // namespace

}  // namespace engine
