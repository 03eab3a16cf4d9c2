/*
 * Takes the hero through the end of a level. Init reveals the line and enables its collider; a
 * touch by the hero's solid body then reports the end to the hero, snaps it into place and starts
 * the delayed hiding of the gate. The elevator's timeline starts in that same delayed step.
 */
#include "game/Scripts/Objects/FinishLine.h"

#include "engine/anim/TimelinePlayer.h"
#include "engine/core/GameObject.h"
#include "engine/data/Fields.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "game/Scripts/Entities/Player.h"
#include "game/foundation/UI/LevelManager.h"

void FinishLine::Describe(engine::Fields<FinishLine>& f) {
    f.Field("elevatorTimeline", &FinishLine::elevatorTimeline);
    f.Field("elevatorPosition", &FinishLine::elevatorPosition);
    f.Field("levelSign", &FinishLine::levelSign);
}

void FinishLine::ShowChild(int index, bool show) {
    // The count check lets a finish line without a look or a hint work unchanged.
    if (GetTransform().ChildCount() > index) GetTransform().GetChild(index)->GetGameObject().SetActive(show);
}

void FinishLine::Init() {
    _shown = true;
    if (engine::Collider* collider = GetComponent<engine::Collider>()) collider->SetEnabled(true);
    ShowChild(0, true);
    if (Vantora::UI::LevelManager::CurrentTutorialLevel() <= kHintUntilTutorialLevel) ShowChild(1, true);
}

void FinishLine::Update() {
    // Runs on every press, even before Init or with the hint already hidden, where it changes
    // nothing.
    if (engine::Input::GetMouseButtonDown(0)) ShowChild(1, false);
}

void FinishLine::OnTriggerEnter(engine::Collider& other) {
    if (other.IsTrigger()) return;
    Player* player = other.GetGameObject().GetComponent<Player>();
    if (!player) return;
    engine::Transform* elevator = elevatorPosition.Get();
    player->EndLevel(elevator ? elevator->Position() : GetTransform().Position());
    engine::Vector3 at = GetTransform().Position();
    // The hero keeps its own height, so a finish line whose pivot lies above or below the floor
    // does not lift or sink it.
    at.y = player->GetTransform().Position().y;
    player->GetTransform().SetPositionAndRotation(at, GetTransform().Rotation());
    StartRoutine(HideAfterArrival());
}

engine::Routine FinishLine::HideAfterArrival() {
    // The look stays up for two more frames after the hero has been placed.
    co_await engine::Frames(2);
    ShowChild(0, false);
    if (engine::GameObject* sign = levelSign.Get()) sign->SetActive(false);
    if (engine::TimelinePlayer* elevator = elevatorTimeline.Get()) elevator->Play();
}
