/*
 * Applies the configured angles once at Start, replacing the local rotation the object had.
 */
#include "game/Scripts/Utilities/SetRotationOnStart.h"

#include "engine/data/Fields.h"

void SetRotationOnStart::Describe(engine::Fields<SetRotationOnStart>& f) {
    f.Field("rotation", &SetRotationOnStart::rotation);
}

void SetRotationOnStart::Start() { GetTransform().SetLocalEulerAngles(rotation); }
