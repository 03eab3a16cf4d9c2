#pragma once
// A light source. The renderer uses one directional light, the sun: the first enabled directional
// light on an active object. It shines along its object's forward axis and may cast shadows.
// Point and spot lights are kept as data but not drawn.

#include "engine/core/Behaviour.h"
#include "engine/core/math/Color.h"

#include <vector>

namespace engine {

template <typename T>
class Fields;

enum class LightType { Directional, Point, Spot };
enum class LightShadows { None, Hard, Soft };

class Light : public Behaviour {
public:
    Light();
    ~Light() override;

    static void Describe(Fields<Light>& f);

    LightType type = LightType::Directional;
    Color color = Color::white;
    float intensity = 1.0f;
    LightShadows shadows = LightShadows::Soft;
    float shadowStrength = 0.8f;  // 0 no darkening, 1 no direct light in shadow
    float shadowBias = 0.05f;     // world units toward the light
    float shadowNormalBias = 0.4f;  // shadow-map texels along the surface normal

    static Light* Sun();

private:
    void OnEnable() override;
};

}  // namespace engine
