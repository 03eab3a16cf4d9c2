#pragma once
// The computer's fighter: a routine glides its stick value between random points, a random time apart.
// It takes a random player name at set-up. Killed, it stays standing until the finishing move decides
// its end; its own kill of the human strikes the win pose.

#include "engine/core/routine/Routine.h"
#include "engine/core/math/Vector2.h"
#include "game/Scripts/_PVP/Character.h"

namespace Duel {

class Enemy : public Character {
  public:
    engine::Ref<engine::GameObject> Sunglasses;
    float swordSpeed = 1.0f;  // glides per second
    engine::Vector2 swordMinRange{-1.0f, -1.0f};
    engine::Vector2 swordMaxRange{1.0f, 1.0f};
    float dirSwitchMinDelay = 0.2f;  // seconds
    float dirSwitchMaxDelay = 0.6f;

    static void Describe(engine::Fields<Enemy>& f);

    void SetUp() override;
    void KillTarget(Character& target) override;

  private:
    engine::Routine StickRoutine();
};

}  // namespace Duel
