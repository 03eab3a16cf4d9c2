/*
 * Supplies the stick value from a routine instead of a human hand. SetUp names the fighter and
 * starts the routine, which writes _joystickDir; Character::Update reads it, so walking and sword
 * movement need no code here.
 */
#include "game/Scripts/_PVP/Enemy.h"

#include "engine/anim/Animator.h"
#include "engine/anim/TwoBoneIK.h"
#include "engine/core/Time.h"
#include "engine/core/math/Mathf.h"
#include "engine/core/math/Random.h"
#include "engine/data/Fields.h"
#include "game/Scripts/_PVP/AINameManager.h"
#include "game/foundation/States/StateManager.h"

namespace Duel {

void Enemy::Describe(engine::Fields<Enemy>& f) {
    f.Include<Character>();
    f.Field("Sunglasses", &Enemy::Sunglasses);
    f.Field("swordSpeed", &Enemy::swordSpeed, 1.0f);
    f.Field("swordMinRange", &Enemy::swordMinRange, engine::Vector2{-1.0f, -1.0f});
    f.Field("swordMaxRange", &Enemy::swordMaxRange, engine::Vector2{1.0f, 1.0f});
    f.Field("dirSwitchMinDelay", &Enemy::dirSwitchMinDelay, 0.2f);
    f.Field("dirSwitchMaxDelay", &Enemy::dirSwitchMaxDelay, 0.6f);
}

void Enemy::SetUp() {
    Character::SetUp();
    if (AINameManager* names = AINameManager::instance.Get()) SetName(names->GetRandomName());
    StartRoutine(StickRoutine());
}

engine::Routine Enemy::StickRoutine() {
    auto inGame = [] { return Vantora::StateManager::currentState == Vantora::State::Game; };
    // Holds until the match begins. Once the loop below has ended, only another SetUp starts the
    // routine again.
    co_await engine::Until(inGame);
    while (!IsDead && inGame()) {
        engine::Vector2 start = _joystickDir;
        engine::Vector2 target{engine::Random::Range(swordMinRange.x, swordMaxRange.x),
                               engine::Random::Range(swordMinRange.y, swordMaxRange.y)};
        float t = 0.0f;
        // At swordSpeed 2 a glide takes about half a second. Death and state are not checked
        // inside, so a glide under way finishes first.
        do {
            t += engine::Time::deltaTime * swordSpeed;
            // The cap makes the last step land exactly on the target: a t of 1.04 counts as 1.
            _joystickDir = start + (target - start) * engine::Mathf::Min(t, 1.0f);
            co_await engine::NextFrame();
        } while (t < 1.0f);
        co_await engine::Seconds(engine::Random::Range(dirSwitchMinDelay, dirSwitchMaxDelay));
    }
}

void Enemy::KillTarget(Character&) {
    engine::Time::timeScale = slowMoTimeScale;
    if (engine::Animator* anim = _anim.Get()) anim->Play("Win Pose", 0, 0.0f);
    // With the IK still on, the sword arm would be pulled towards the effector and out of the win
    // pose.
    if (engine::TwoBoneIK* ik = _ik.Get()) ik->SetEnabled(false);
}

}  // namespace Duel
