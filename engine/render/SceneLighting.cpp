/*
 * Copies a scene component's settings into the one shared RenderSettings when it is enabled and
 * resets that shared state when it is disabled. Since the values are copied, later edits to the
 * component show only after another Apply().
 */
#include "engine/render/SceneLighting.h"

#include "engine/core/ProcessReset.h"
#include "engine/data/Fields.h"

namespace engine {

// SceneLighting lists the whole struct as a single field, so these names are keys inside its
// "settings" object.
void RenderSettings::Describe(Fields<RenderSettings>& f) {
    f.Field("skyTopColor", &RenderSettings::skyTopColor);
    f.Field("skyHorizonColor", &RenderSettings::skyHorizonColor);
    f.Field("skyBottomColor", &RenderSettings::skyBottomColor);
    f.Field("ambientSkyColor", &RenderSettings::ambientSkyColor);
    f.Field("ambientEquatorColor", &RenderSettings::ambientEquatorColor);
    f.Field("ambientGroundColor", &RenderSettings::ambientGroundColor);
    f.Field("ambientIntensity", &RenderSettings::ambientIntensity);
    f.Field("fog", &RenderSettings::fog);
    f.Field("fogColor", &RenderSettings::fogColor);
    f.Field("fogStartDistance", &RenderSettings::fogStartDistance);
    f.Field("fogEndDistance", &RenderSettings::fogEndDistance);
    f.Field("shadowDistance", &RenderSettings::shadowDistance);
    f.Field("shadowResolution", &RenderSettings::shadowResolution);
}

void SceneLighting::Describe(Fields<SceneLighting>& f) { f.Field("settings", &SceneLighting::settings); }

// Replaces the whole struct, so values set directly on Current() are lost as well.
void SceneLighting::Apply() const { RenderSettings::Current() = settings; }

void SceneLighting::OnEnable() { Apply(); }

void SceneLighting::OnDisable() { RenderSettings::Reset(); }

namespace {
// The scene's lighting is what writes the settings.
const ProcessReset kReset(&RenderSettings::Reset);
}  // namespace

}  // namespace engine
