#pragma once
// A hostage of a Rescue level, under a blinking call for help. The hero frees it with a touch: from then on
// its collider is a trigger (the hero and the other followers pass through it), it runs behind the hero
// while the hero runs, and it counts toward the level's end. At the level end the hero sends it to its
// place around the elevator, where it stands for the rest of the level.

#include "engine/core/Ref.h"
#include "engine/core/math/Vector3.h"
#include "game/Scripts/Entities/Bystander.h"

namespace engine {
template <typename T>
class Fields;
class Animator;
class Collider;
}  // namespace engine

class Player;
class PositionUIMarker;

class Hostage : public Bystander {
  public:
    static constexpr float kArrivalDistance = 0.15f;

    float bubbleSpawnTimes = 3.0f;
    bool rescued = false;

    static void Describe(engine::Fields<Hostage>& f);

    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void Die(const engine::Vector3& dir) override;

    // The hero's touch; only the first one acts. The hero's AddPerson then counts it.
    void Rescue(Player* player);
    // A rescue counted straight to the level's RescueManager, for callers without the hero's follow-up.
    void Collect();
    bool IsCollected() const { return rescued; }
    engine::Routine HandleMoveTo(engine::Vector3 target, float speed);
    void MoveTo(const engine::Vector3& target, float speed);
    bool IsMovingToTarget() const { return _movingToTarget; }

  protected:
    const char* KindName() const override { return "Hostage"; }

  private:
    engine::Routine BubbleSequence();
    void SetRun(bool run);

    engine::Ref<Player> _player;
    engine::Ref<engine::Animator> _anim;
    engine::Ref<PositionUIMarker> _marker;
    engine::Ref<engine::Collider> _col;
    bool _movingToTarget = false;
};
