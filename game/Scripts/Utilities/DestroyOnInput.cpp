/*
 * Polls the button's held state, so a press begun before this object appeared counts as well.
 */
#include "game/Scripts/Utilities/DestroyOnInput.h"

#include "engine/core/World.h"
#include "engine/data/Fields.h"
#include "engine/input/Input.h"

void DestroyOnInput::Describe(engine::Fields<DestroyOnInput>&) {}

void DestroyOnInput::Update() {
    if (engine::Input::GetMouseButton(0)) engine::Destroy(&GetGameObject());
}
