#pragma once
// Scene-wide look: the sky gradient behind Sky-cleared cameras, the ambient light (a hemisphere:
// sky colour from above, equator colour from the sides, ground colour from below), distance fog and
// the shadow range. Colours are in the usual display (sRGB) encoding; lighting runs linear.

#include "engine/core/math/Color.h"

namespace engine {

template <typename T>
class Fields;

struct RenderSettings {
    Color skyTopColor{0.36f, 0.62f, 0.92f, 1.0f};
    Color skyHorizonColor{0.80f, 0.89f, 0.96f, 1.0f};
    Color skyBottomColor{0.60f, 0.66f, 0.72f, 1.0f};

    Color ambientSkyColor{0.62f, 0.72f, 0.86f, 1.0f};
    Color ambientEquatorColor{0.56f, 0.58f, 0.62f, 1.0f};
    Color ambientGroundColor{0.36f, 0.33f, 0.30f, 1.0f};
    float ambientIntensity = 1.0f;

    bool fog = false;
    Color fogColor{0.80f, 0.89f, 0.96f, 1.0f};
    float fogStartDistance = 30.0f;
    float fogEndDistance = 120.0f;

    // Shadows are drawn up to this distance from the camera.
    float shadowDistance = 40.0f;
    int shadowResolution = 2048;

    // The settings in force (one set for the whole process; a scene sets what it needs).
    static RenderSettings& Current() {
        static RenderSettings settings;
        return settings;
    }
    static void Reset() { Current() = RenderSettings{}; }

    // Every field by its name, for a scene's SceneLighting.
    static void Describe(Fields<RenderSettings>& f);
};

}  // namespace engine
