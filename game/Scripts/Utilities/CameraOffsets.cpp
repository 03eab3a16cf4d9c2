/*
 * Registers the pose values by name with the field system; only zOffsetAfterInput gets an explicit
 * default here, the same 0 as its initialiser.
 */
#include "game/Scripts/Utilities/CameraOffsets.h"

#include "engine/data/Fields.h"

void CameraOffsets::Describe(engine::Fields<CameraOffsets>& f) {
    f.Field("drawingPosition", &CameraOffsets::drawingPosition);
    f.Field("drawingRotation", &CameraOffsets::drawingRotation);
    f.Field("movingOffset", &CameraOffsets::movingOffset);
    f.Field("movingRotation", &CameraOffsets::movingRotation);
    f.Field("zOffsetAfterInput", &CameraOffsets::zOffsetAfterInput, 0.0f);
}
