/*
 * Keeps a list of every living Light, which constructor and destructor maintain, and searches it
 * for the sun.
 */
#include "engine/render/Light.h"

#include "engine/core/Log.h"
#include "engine/data/Fields.h"

#include <algorithm>

namespace engine {

namespace {

std::vector<Light*>& Registry() {
    // Created on first use, so a light built during static initialisation still finds a list.
    static std::vector<Light*> lights;
    return lights;
}

}  // namespace

Light::Light() { Registry().push_back(this); }

Light::~Light() { std::erase(Registry(), this); }

void Light::Describe(Fields<Light>& f) {
    f.Field("type", &Light::type);
    f.Field("color", &Light::color);
    f.Field("intensity", &Light::intensity);
    f.Field("shadows", &Light::shadows);
    f.Field("shadowStrength", &Light::shadowStrength);
    f.Field("shadowBias", &Light::shadowBias);
    f.Field("shadowNormalBias", &Light::shadowNormalBias);
}

void Light::OnEnable() {
    if (type != LightType::Directional)
        Log::Warning("Light on '{}': only directional lights are drawn; this one is kept as data", Name());
}

// The earliest constructed match wins when several qualify. The pointer is not owned and may be
// null.
Light* Light::Sun() {
    for (Light* l : Registry())
        if (l->type == LightType::Directional && l->IsActiveAndEnabled()) return l;
    return nullptr;
}

}  // namespace engine
