/*
 * Swaps a renderer's material back and forth in an endless routine that Awake starts, beginning
 * with blinkMat1. A full cycle takes two delays, so 1 second at the default of 0.5.
 */
#include "game/Scripts/DestructionLevels/BlinkingMaterials.h"

#include "engine/core/GameObject.h"
#include "engine/data/Fields.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderFieldCodecs.h"

void BlinkingMaterials::Describe(engine::Fields<BlinkingMaterials>& f) {
    f.Field("blinkDelay", &BlinkingMaterials::blinkDelay, 0.5f);
    f.Field("blinkMat1", &BlinkingMaterials::blinkMat1);
    f.Field("blinkMat2", &BlinkingMaterials::blinkMat2);
}

void BlinkingMaterials::Awake() {
    _mr = GetComponentInChildren<engine::MeshRenderer>(true);
    StartRoutine(Blink());
}

engine::Routine BlinkingMaterials::Blink() {
    bool second = false;
    while (true) {
        // Checked just before each swap, so after disabling, the routine ends when its current
        // wait is over and the last material set stays on.
        if (!Enabled()) co_return;
        if (engine::MeshRenderer* mr = _mr.Get()) mr->SetSharedMaterial(second ? blinkMat2 : blinkMat1);
        second = !second;
        co_await engine::Seconds(blinkDelay);
    }
}
