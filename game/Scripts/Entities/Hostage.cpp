/*
 * A hostage goes from calling for help, through its rescue, to a walk to a given place. The bubble
 * routine runs until its cycles are used up or the bubble is gone; Rescue removes the bubble and
 * stores the hero, whose movement Update then mirrors in the Run animation. MoveTo takes that
 * animation over for good, because _movingToTarget stays set after arrival.
 */
#include "game/Scripts/Entities/Hostage.h"

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/data/Fields.h"
#include "engine/physics/Collider.h"
#include "game/Scripts/Entities/Player.h"
#include "game/Scripts/Managers/HapticPlayer.h"
#include "game/Scripts/Managers/RescueManager.h"
#include "game/Scripts/UI/PositionUIMarker.h"

using engine::Vector3;

void Hostage::Describe(engine::Fields<Hostage>& f) {
    f.Include<Bystander>();
    f.Field("bubbleSpawnTimes", &Hostage::bubbleSpawnTimes, 3.0f);
}

void Hostage::Start() {
    Hittable::Start();
    _anim = GetComponent<engine::Animator>();
    _marker = GetComponent<PositionUIMarker>();
    // The first solid collider is the one Rescue later turns into a trigger; those that are
    // triggers already are passed over.
    for (engine::Collider* c : GetComponents<engine::Collider>())
        if (!c->IsTrigger()) {
            _col = c;
            break;
        }
    FindBubbleTween();
    StartRoutine(BubbleSequence());
}

engine::Routine Hostage::BubbleSequence() {
    // Hiding and the next showing fall in one frame: the bubble stays up, its colour restarting each cycle.
    for (int i = 0; static_cast<float>(i) < bubbleSpawnTimes; ++i) {
        // The count is compared as a float, so 3.0 gives three cycles and 2.5 also gives three (i
        // = 0, 1, 2).
        if (!ShowBubble()) co_return;
        co_await engine::Seconds(BubbleTime());
        // Rescue may have removed the bubble during the wait, so it is tested again before being
        // hidden.
        if (!helpBubble) co_return;
        HideBubble();
    }
}

void Hostage::Rescue(Player* player) {
    if (rescued || IsDead) return;
    _player = player;
    rescued = true;
    if (engine::Collider* col = _col.Get()) col->SetTrigger(true);
    SetRun(true);
    if (auto* marker = _marker.Get() ? _marker.Get() : GetComponent<PositionUIMarker>()) marker->SetEnabled(false);
    if (HapticPlayer* haptics = HapticPlayer::instance.Get()) haptics->PlayHostageHaptic();
    if (engine::GameObject* bubble = helpBubble.Get()) engine::Destroy(bubble);
    helpBubble = nullptr;
}

void Hostage::Collect() {
    // Rescue makes the same test, but without it here a second call would still reach
    // HostageRescued and be counted twice.
    if (rescued || IsDead) return;
    Rescue(engine::FindObjectOfType<Player>());
    if (RescueManager* rescue = engine::FindObjectOfType<RescueManager>()) rescue->HostageRescued();
}

void Hostage::Update() {
    // Without this, Update would overwrite the Run flag that HandleMoveTo sets.
    if (_movingToTarget) return;
    Player* hero = _player.Get();
    SetRun(rescued && hero && !hero->IsExecuting && hero->IsMoving());
}

void Hostage::LateUpdate() { FaceBubbleToCamera(); }

void Hostage::Die(const Vector3& dir) {
    // The base class's own test would come too late: a second call would already have reported the
    // hostage lost again.
    if (IsDead) return;
    // Not yet freed, it would hold the level open for good.
    if (!rescued)
        if (RescueManager* rescue = engine::FindObjectOfType<RescueManager>()) rescue->HostageLost();
    Bystander::Die(dir);
}

void Hostage::MoveTo(const Vector3& target, float speed) { StartRoutine(HandleMoveTo(target, speed)); }

// The target is taken by value because the routine outlives the call that started it, and a
// reference could dangle.
engine::Routine Hostage::HandleMoveTo(Vector3 target, float speed) {
    SetRun(true);
    _movingToTarget = true;
    Vector3 ahead = target - GetTransform().Position();
    ahead.y = 0.0f;
    // The facing is set once and each step follows Forward, so this turn also fixes the path.
    if (ahead.SqrMagnitude() > 1e-10f) GetTransform().SetForward(ahead);
    while (true) {
        // Measured flat: a place given at another height (the elevator's floor) is still reached.
        Vector3 left = target - GetTransform().Position();
        left.y = 0.0f;
        if (left.Magnitude() <= kArrivalDistance) {
            SetRun(false);
            co_return;
        }
        GetTransform().SetPosition(GetTransform().Position() + GetTransform().Forward() * (speed * engine::Time::deltaTime));
        co_await engine::NextFrame();
    }
}

void Hostage::SetRun(bool run) {
    if (engine::Animator* anim = _anim.Get()) anim->SetBool("Run", run);
}
