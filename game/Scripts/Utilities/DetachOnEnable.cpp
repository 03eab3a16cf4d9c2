/*
 * Reparents to the scene's top level on every enable.
 */
#include "game/Scripts/Utilities/DetachOnEnable.h"

#include "engine/data/Fields.h"

void DetachOnEnable::Describe(engine::Fields<DetachOnEnable>&) {}

void DetachOnEnable::OnEnable() { GetTransform().SetParent(nullptr, true); }
