/*
 * Swings a slider back and forth and reports where it stopped. OnEnable empties the bar, Update
 * moves it by unscaled time, and EndMinigame passes its value to the GameManager.
 */
#include "game/Scripts/UI/MinigameManager.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/data/Fields.h"
#include "engine/ui/Slider.h"
#include "game/Scripts/Managers/GameManager.h"

void MinigameManager::Describe(engine::Fields<MinigameManager>& f) {
    f.Field("powerBar", &MinigameManager::powerBar);
    f.Field("fillSpeed", &MinigameManager::fillSpeed, 1.0f);
    f.Method("EndMinigame", &MinigameManager::EndMinigame);
}

void MinigameManager::OnEnable() {
    if (engine::Slider* bar = powerBar.Get())
        bar->SetValue(0.0f);
    else
        engine::Log::Error("MinigameManager on '{}': field 'powerBar' is not set", GetGameObject().Name());
}

void MinigameManager::Update() {
    engine::Slider* bar = powerBar.Get();
    if (!bar) return;
    float step = fillSpeed * engine::Time::unscaledDeltaTime;
    bar->SetValue(bar->Value() + (_movingBackwards ? -step : step));
    float value = bar->Value();
    // Each end counts only in the direction of travel, so a bar at 1 that is already moving back
    // isn't turned round again.
    if ((_movingBackwards && value <= 0.0f) || (!_movingBackwards && value >= 1.0f)) _movingBackwards = !_movingBackwards;
}

void MinigameManager::EndMinigame() {
    engine::Slider* bar = powerBar.Get();
    // Without a bar the minigame still ends, with strength 0.
    if (GameManager* game = GameManager::instance.Get()) game->EndMinigame(bar ? bar->Value() : 0.0f);
}
