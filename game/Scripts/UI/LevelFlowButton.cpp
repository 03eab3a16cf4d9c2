/*
 * Binds a click to a list of level-flow steps. Awake attaches Click to the Button on the same
 * object, and Click then walks the list in order, sending reward collection to the
 * MultiplierManager and the other steps to the GameManager. An empty list makes the click do
 * nothing.
 */
#include "game/Scripts/UI/LevelFlowButton.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/Fields.h"
#include "engine/ui/Button.h"
#include "game/Scripts/Managers/GameManager.h"
#include "game/Scripts/Managers/MultiplierManager.h"

void LevelFlowButton::Describe(engine::Fields<LevelFlowButton>& f) {
    f.Field("actions", &LevelFlowButton::actions);
}

void LevelFlowButton::Awake() {
    if (engine::Button* button = GetComponent<engine::Button>())
        button->onClick.AddPersistentCall(this, &LevelFlowButton::Click);
    else
        engine::Log::Error("LevelFlowButton on '{}': the object has no Button", GetGameObject().Name());
}

void LevelFlowButton::Click() {
    for (LevelFlowAction action : actions) {
        if (action == LevelFlowAction::CollectReward) {
            if (MultiplierManager* reward = engine::FindObjectOfType<MultiplierManager>())
                reward->CollectReward();
            else
                engine::Log::Error("LevelFlowButton on '{}': no reward to collect", GetGameObject().Name());
            // Collecting needs no GameManager, so this step is finished before the lookup below
            // and works in a scene without one. A missing reward skips only this step.
            continue;
        }
        GameManager* game = GameManager::instance.Get();
        if (!game) {
            engine::Log::Error("LevelFlowButton on '{}': the scene has no GameManager",
                               GetGameObject().Name());
            // Without a GameManager the rest of the list is dropped, including any CollectReward
            // that comes later.
            return;
        }
        switch (action) {
            case LevelFlowAction::StartGame:
                game->StartGame();
                break;
            case LevelFlowAction::EndLevel:
                game->EndLevel();
                break;
            case LevelFlowAction::SkipLevel:
                game->SkipLevel();
                break;
            case LevelFlowAction::WatchAdAndRevivePlayer:
                game->WatchAdAndRevivePlayer();
                break;
            case LevelFlowAction::ShowBonusEquipScreen:
                game->ShowBonusEquipScreen();
                break;
            case LevelFlowAction::OpenSettings:
                game->ToggleSettingsScreen(true);
                break;
            case LevelFlowAction::CloseSettings:
                game->ToggleSettingsScreen(false);
                break;
            case LevelFlowAction::LoadPVPScene:
                game->LoadPVPScene();
                break;
            // Already handled above the switch; the case is here so that the switch names each
            // action.
            case LevelFlowAction::CollectReward:
                break;
        }
    }
}
