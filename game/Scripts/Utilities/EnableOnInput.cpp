/*
 * Polls the primary button; the first frame that finds it held does all the work, since the object
 * then destroys itself.
 */
#include "game/Scripts/Utilities/EnableOnInput.h"

#include "engine/core/World.h"
#include "engine/data/Fields.h"
#include "engine/input/Input.h"

void EnableOnInput::Describe(engine::Fields<EnableOnInput>& f) { f.Field("toEnable", &EnableOnInput::toEnable); }

void EnableOnInput::Update() {
    if (!engine::Input::GetMouseButton(0)) return;
    // Empty entries and objects already destroyed are skipped.
    for (const engine::Ref<engine::GameObject>& o : toEnable)
        if (engine::GameObject* g = o.Get()) g->SetActive(true);
    engine::Destroy(&GetGameObject());
}
