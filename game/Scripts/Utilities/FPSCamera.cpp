/*
 * Registers no fields, as this marker has none to load.
 */
#include "game/Scripts/Utilities/FPSCamera.h"

void FPSCamera::Describe(engine::Fields<FPSCamera>&) {}
