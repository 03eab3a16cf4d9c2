#pragma once
// Tests of the level flow pieces: a World with fresh game state, scripted outside services pumped each
// frame, injected input, and a hand-built stand-in for the main scene's level flow object:
//
//   Canvas (GameManager)
//     Panels             the panel container
//       Start Screen     the start screen in use (with its hand and bonus button)
//       In-Game          (Counter Frame / Counter, Revive Text, Out Of Ammo)
//     Cutout             the transition cutout, 1000 units wide
//     Joystick

#include "engine/core/ProcessReset.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game/Scripts/Entities/Player.h"
#include "game/Scripts/Managers/GameManager.h"
#include "game/Scripts/UI/LoadingScreenManager.h"
#include "game/foundation/Currencies/CurrencyManager.h"
#include "game/foundation/States/StateManager.h"
#include "game/foundation/UI/LevelManager.h"
#include "sdk/ScriptedServices.h"
#include "sdk/ServicePump.h"
#include "sdk/Services.h"

#include <functional>
#include <string>

namespace test {

inline void ResetGameState() { engine::ProcessReset::RunAll(); }

struct FreshGameState {
    FreshGameState() { ResetGameState(); }
    ~FreshGameState() { ResetGameState(); }
};

class FlowWorld : private FreshGameState {
  public:
    static constexpr float kFrame = 1.0f / 60.0f;

    FlowWorld() {
        sdk::Services::Install(&services);
        services.ProgressAnalytics().Initialize();  // as the ad service's start-up does
        world.AddSubsystem<sdk::ServicePump>(services.Queue());
        world.AddSubsystem<engine::InputSystem>();
    }
    ~FlowWorld() { sdk::Services::Install(nullptr); }

    void Frames(int n) { world.StepFrames(n, kFrame); }
    void Seconds(float s) { Frames(static_cast<int>(s * 60.0f + 0.5f)); }

    engine::GameObject* Child(const char* name, engine::GameObject* parent, bool active = true) {
        engine::GameObject* o = engine::GameObject::Create(name, parent ? &parent->GetTransform() : nullptr);
        o->SetActive(active);
        return o;
    }

    // The level flow object, woken after `configure` has set its fields. The intro flag decides whether
    // it opens with its own cutout (0) or leaves that to the loading overlay (1).
    GameManager* MakeGameManager(const std::function<void(GameManager&)>& configure = {}) {
        canvas = engine::GameObject::Create("Canvas");
        canvas->SetActive(false);
        panels = Child("Panels", canvas);
        startScreen = Child("Start Screen", panels);
        hand = Child("Hand", startScreen);
        bonusButton = Child("Bonus Button", startScreen, false);
        engine::GameObject* inGame = Child("In-Game", panels);
        counterFrame = Child("Counter Frame", inGame);
        counter = Child("Counter", counterFrame)->AddComponent<engine::Text>();
        reviveText = Child("Revive Text", inGame, false);
        outOfAmmo = Child("Out Of Ammo", inGame, false);
        cutout = Child("Cutout", canvas, false)->AddComponent<engine::UiRect>();
        cutout->sizeDelta = {1000.0f, 1000.0f};
        joystick = Child("Joystick", canvas);

        GameManager* game = canvas->AddComponent<GameManager>();
        game->winScreenDelay = 1.0f;
        game->failScreenDelay = 1.0f;
        game->transitionCutout = cutout;
        game->transitionDuration = 0.5f;
        game->transitionDelay = 0.25f;
        game->BaseReward = 100;
        game->RewardIncrement = 20;
        game->RewardIncrementLevel = 5;
        game->startScreen = startScreen;
        game->enemyCounter = counter;
        game->outOfAmmoDisplay = outOfAmmo;
        game->delayAfterShootout = 0.5f;
        game->joystick = joystick;
        game->reviveText = reviveText;
        game->handAnimation = hand;
        game->bonusEquipButton = bonusButton;
        if (configure) configure(*game);
        canvas->SetActive(true);
        return game;
    }

    Player* MakePlayer(const engine::Vector3& position = engine::Vector3::zero) {
        engine::GameObject* o = engine::GameObject::Create("Player");
        o->GetTransform().SetPosition(position);
        return o->AddComponent<Player>();
    }

    template <typename T>
    T* Make(const char* name, const engine::Vector3& position = engine::Vector3::zero,
            engine::GameObject* parent = nullptr) {
        engine::GameObject* o = engine::GameObject::Create(name, parent ? &parent->GetTransform() : nullptr);
        o->GetTransform().SetPosition(position);
        return o->AddComponent<T>();
    }

    // InitLevel and its 0.1 s wait.
    void InitLevel(GameManager& game, bool tutorial = false) {
        game.InitLevel(tutorial);
        Seconds(0.2f);
    }

    sdk::ScriptedServices services;
    engine::World world;
    engine::GameObject* canvas = nullptr;
    engine::GameObject* panels = nullptr;
    engine::GameObject* startScreen = nullptr;
    engine::GameObject* hand = nullptr;
    engine::GameObject* bonusButton = nullptr;
    engine::GameObject* counterFrame = nullptr;
    engine::Text* counter = nullptr;
    engine::GameObject* reviveText = nullptr;
    engine::GameObject* outOfAmmo = nullptr;
    engine::UiRect* cutout = nullptr;
    engine::GameObject* joystick = nullptr;
};

}  // namespace test
