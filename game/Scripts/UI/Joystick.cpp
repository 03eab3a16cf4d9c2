#include "game/Scripts/UI/Joystick.h"

#include "engine/core/Log.h"
#include "engine/core/ProcessReset.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/data/Fields.h"
#include "engine/input/Input.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"
#include "game/Scripts/Entities/Player.h"
#include "game/Scripts/Managers/GameManager.h"
#include "game/Scripts/UI/JoystickVisual.h"
#include "game/Scripts/Utilities/CameraController.h"
#include "game/foundation/States/StateManager.h"

namespace {

engine::Vector3 PointerPosition() {
    engine::Vector2 p = engine::Input::MousePosition();
    return {p.x, p.y, 0.0f};
}

bool IsRunnerLevel(const Player& player) { return player.LevelType == LevelType::Runner; }

void ToggleMoveCamera(bool isMoving) {
    if (CameraController* camera = CameraController::instance.Get()) camera->ToggleMoveCamera(isMoving);
}

}  // namespace

void Joystick::Describe(engine::Fields<Joystick>& f) {
    f.Field("_stickExtents", &Joystick::_stickExtents);
    f.Field("_isHidden", &Joystick::_isHidden);
    f.Field("_joystickBase", &Joystick::_joystickBase);
}

void Joystick::ResetForTests() {
    Value = engine::Vector2::zero;
    IsActive = false;
    IsAnchored = false;
}

namespace {
const engine::ProcessReset kReset(&Joystick::ResetForTests);
}  // namespace

void Joystick::Start() {
    // The output divides by the radius: a stick without one stays off rather than reading nonsense.
    if (!(_stickExtents > 0.0f)) {
        engine::Log::Error("Joystick on '{}': field '_stickExtents' must be above 0 pixels, got {}; the stick is off",
                           GetGameObject().Name(), _stickExtents);
        SetEnabled(false);
        return;
    }
    // This setting is global to the engine, so it reaches beyond the stick.
    engine::Time::targetFrameRate = kTargetFrameRate;
    _player = engine::FindObjectOfType<Player>();
    _startPosition = GetTransform().Position();
    _center = _startPosition;
    if (engine::Transform* base = _joystickBase.Get()) _joystickVisual = base->GetGameObject().GetComponent<JoystickVisual>();
    // The stick sits under the finger while dragged: were its own images hit-testable, the pointer
    // would read as over UI and the drag would stop following.
    for (engine::UiImage* image : GetComponentsInChildren<engine::UiImage>(true)) image->raycastTarget = false;
    // The base is a sibling of the stick, not a child, so its images need a pass of their own.
    if (engine::Transform* base = _joystickBase.Get())
        for (engine::UiImage* image : base->GetGameObject().GetComponentsInChildren<engine::UiImage>(true))
            image->raycastTarget = false;
    ToggleHidden(_isHidden);
}

void Joystick::OnEnable() {
    // _player is found in Start, so an enable before that does nothing. A later one ends any drag
    // left over from before.
    if (_player && CameraController::instance) OnMoveEnd();
}

// Value is static and outlives this component; without the reset its readers would keep seeing the
// last output.
void Joystick::OnDisable() { Value = engine::Vector2::zero; }

void Joystick::ToggleHidden(bool state) {
    std::vector<engine::UiImage*> images = GetComponentsInChildren<engine::UiImage>();
    if (engine::Transform* base = _joystickBase.Get())
        for (engine::UiImage* image : base->GetGameObject().GetComponentsInChildren<engine::UiImage>())
            images.push_back(image);
    for (engine::UiImage* image : images) image->SetEnabled(!state);
}

bool Joystick::IsPointerOverUIObject() const {
    // Without a UI system nothing counts as UI, and the pointer is free to drag.
    engine::UiSystem* ui = engine::UiSystem::Current();
    return ui && ui->IsPointerOverUi();
}

void Joystick::LateUpdate() {
    using Vantora::State;
    State state = Vantora::StateManager::currentState;
    if (state != State::PreGame && state != State::Game) return;

    if (engine::Input::GetMouseButtonDown(0) && !IsPointerOverUIObject()) OnMoveBegin();
    if (IsActive && engine::Input::GetMouseButton(0) && !IsPointerOverUIObject()) OnMove();
    if (engine::Input::GetMouseButtonUp(0)) OnMoveEnd();
    // At rest the centre is wherever the layout puts the stick: a resized window moves both, and a
    // stale centre would read as a push and walk the hero off.
    if (!IsActive) _center = GetTransform().Position();

    // A finisher (or any busy moment) frames the hero where the thumb is: the held stick steps aside.
    if (IsActive) {
        Player* player = _player.Get();
        bool busy = player && (player->IsExecuting || player->IsBusy);
        if (busy != _hiddenWhileBusy) {
            _hiddenWhileBusy = busy;
            ToggleHidden(busy);
        }
    }

    KeepStickInCircle();

    engine::Vector3 stick = GetTransform().Position();
    engine::Vector2 v{stick.x - _center.x, stick.y - _center.y};
    Value = engine::Vector2::ClampMagnitude(v, _stickExtents) / _stickExtents;
}

void Joystick::KeepStickInCircle() {
    engine::Transform& stick = GetTransform();
    engine::Vector3 position = stick.Position();
    float dx = position.x - _center.x;
    float dy = position.y - _center.y;
    float d = engine::Mathf::Sqrt(dx * dx + dy * dy);
    if (d <= _stickExtents) return;

    // Zero when too short to have a direction.
    engine::Vector3 u = (position - _center).Normalized();
    // Take a radius of 100 and a stick 130 pixels right of the centre. Anchored, the stick is
    // pulled back to 100; floating, it stays and the base and _center move 30 to the right. Either
    // way the offset ends at 100 and Value is (1, 0).
    if (IsAnchored) {
        stick.SetPosition(_center + u * _stickExtents);
    } else {
        engine::Vector3 drag = u * (d - _stickExtents);
        if (engine::Transform* base = _joystickBase.Get()) base->SetPosition(base->Position() + drag);
        _center = _center + drag;
    }
}

void Joystick::OnMoveBegin() {
    engine::Vector3 pointer = PointerPosition();
    if (engine::Transform* base = _joystickBase.Get()) base->SetPosition(pointer);
    _center = pointer;
    GetTransform().SetPosition(pointer);
    IsActive = true;

    GameManager* game = GameManager::instance.Get();
    if (game) {
        if (engine::GameObject* hint = game->reviveText.Get(); hint && hint->ActiveSelf()) {
            engine::Time::timeScale = 1.0f;
            hint->SetActive(false);
        }
        if (Vantora::StateManager::currentState == Vantora::State::PreGame) {
            game->StartGame();
            // A pending bonus offer keeps the level from starting by touch: the stick then stays
            // put too, or the hero would walk the level under the start screen with nothing awake.
            if (Vantora::StateManager::currentState == Vantora::State::PreGame) {
                IsActive = false;
                return;
            }
        }
    }

    if (Player* player = _player.Get(); player && !player->IsExecuting && !player->IsBusy && !IsRunnerLevel(*player))
        ToggleMoveCamera(true);

    _hiddenWhileBusy = false;
    ToggleHidden(false);
    if (JoystickVisual* visual = _joystickVisual.Get()) visual->JoystickDown();
}

void Joystick::OnMove() {
    // While game time stands still the stick does not follow the finger.
    if (engine::Time::deltaTime != 0.0f) GetTransform().SetPosition(PointerPosition());
}

void Joystick::OnMoveEnd() {
    GetTransform().SetPosition(_center);
    IsActive = false;

    if (Player* player = _player.Get();
        player && !player->IsExecuting && !player->IsBusy && player->IsOnGround && !IsRunnerLevel(*player))
        ToggleMoveCamera(false);

    _hiddenWhileBusy = false;
    ToggleHidden(true);
    if (JoystickVisual* visual = _joystickVisual.Get()) visual->JoystickUp();
}
