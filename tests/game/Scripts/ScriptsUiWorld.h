#pragma once
// Tests of the run's UI pieces: the UI tests' world (input and UI over the 540x960 headless screen,
// gestures through injected input) with an overlay canvas (reference 1080x1920, so a reference unit is
// half a pixel), the game's registry for loading the real templates, and fresh game state.

#include "engine/data/ComponentRegistry.h"
#include "engine/data/ContentLibrary.h"
#include "engine/EngineRegistry.h"
#include "engine/data/Instantiate.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiRegistry.h"
#include "engine/ui/UiTestSupport.h"
#include "game/Registry.h"
#include "game/Scripts/Managers/GameManager.h"
#include "game/Scripts/UI/Joystick.h"
#include "game/foundation/States/StateManager.h"
#include "sdk/Services.h"

#include <filesystem>
#include <string>

namespace test {

inline void RegisterEverything(engine::ComponentRegistry& registry) {
    engine::RegisterEngineComponents(registry);
    if (!registry.FindComponent("UiImage")) engine::RegisterUiComponents(registry);
    RegisterGameComponents(registry);
}

class ScriptsUiWorld : public UiWorld {
public:
    explicit ScriptsUiWorld(std::filesystem::path contentRoot = RAZORLINE_CONTENT_DIR)
        : library(registry, std::move(contentRoot)) {
        engine::Prefs::ResetForTests();
        Vantora::StateManager::ResetForTests();
        sdk::Services::ResetForTests();
        Joystick::ResetForTests();
        RegisterEverything(registry);
        canvas = MakeCanvas();
        ui->UpdateLayout();
    }
    ~ScriptsUiWorld() {
        engine::Prefs::ResetForTests();
        Vantora::StateManager::ResetForTests();
        sdk::Services::ResetForTests();
        Joystick::ResetForTests();
    }

    engine::GameObject* Place(const std::string& templatePath) {
        return engine::Instantiate(library.LoadTemplate(templatePath), &canvas->GetTransform());
    }

    // The level flow as the main scene has it; sets PreGame. Its opening cutout is skipped, as after the
    // loading scene.
    GameManager* AddGameManager() {
        engine::Prefs::SetInt(GameManager::PREFS_INTRO_TRANSITION_PLAYED, 1);
        engine::GameObject* cutout = engine::GameObject::Create("Cutout", &canvas->GetTransform());
        engine::GameObject* o = engine::GameObject::Create("Game Manager");
        o->SetActive(false);
        auto* game = o->AddComponent<GameManager>();
        game->RewardIncrementLevel = 1;
        game->transitionCutout = cutout->AddComponent<engine::UiRect>();
        o->SetActive(true);
        return game;
    }

    engine::ComponentRegistry registry;
    engine::ContentLibrary library;
    engine::Canvas* canvas = nullptr;
};

}  // namespace test
