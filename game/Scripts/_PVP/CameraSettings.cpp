/*
 * Binds the margins and glide time to their data names. The defaults repeat the member
 * initialisers, so change both together.
 */
#include "game/Scripts/_PVP/CameraSettings.h"

#include "engine/data/Fields.h"

void CameraSettings::Describe(engine::Fields<CameraSettings>& f) {
    f.Field("PaddingLeft", &CameraSettings::PaddingLeft, 0.0f);
    f.Field("PaddingRight", &CameraSettings::PaddingRight, 0.0f);
    f.Field("PaddingUp", &CameraSettings::PaddingUp, 0.0f);
    f.Field("PaddingDown", &CameraSettings::PaddingDown, 0.0f);
    f.Field("MoveSmoothTime", &CameraSettings::MoveSmoothTime, 0.19f);
}
