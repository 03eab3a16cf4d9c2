#include "engine/render/Light.h"

#include "engine/core/Log.h"

#include <algorithm>

namespace engine {

namespace {

std::vector<Light*>& Registry() {
    static std::vector<Light*> lights;
    return lights;
}

}  // namespace

Light::Light() { Registry().push_back(this); }

Light::~Light() { std::erase(Registry(), this); }

void Light::OnEnable() {
    if (type != LightType::Directional)
        Log::Warning("Light on '{}': only directional lights are drawn; this one is kept as data", Name());
}

Light* Light::Sun() {
    for (Light* l : Registry())
        if (l->type == LightType::Directional && l->IsActiveAndEnabled()) return l;
    return nullptr;
}

}  // namespace engine
