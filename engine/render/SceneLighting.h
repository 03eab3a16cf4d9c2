#pragma once
// A scene's look, written in its file: while enabled, its settings are the RenderSettings in force (sky
// gradient, ambient light, fog, shadow range). Switched off or destroyed with its scene, it puts the
// defaults back, so a scene without one never inherits another's look.
//
//     {"type": "SceneLighting", "fields": {"settings": {"fog": true, "fogStartDistance": 30,
//                                                       "skyBottomColor": "#9DB0C4"}}}

#include "engine/core/Behaviour.h"
#include "engine/render/RenderSettings.h"

namespace engine {

class SceneLighting : public Behaviour {
public:
    static void Describe(Fields<SceneLighting>& f);

    RenderSettings settings;

    // Applies `settings` again after code changed them (the values are copied on enable).
    void Apply() const;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
