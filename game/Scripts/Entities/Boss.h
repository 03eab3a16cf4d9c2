#pragma once
// A boss; its death finishes the level whatever else is still alive. The hero's combo takes one hit point
// per hit. Its own fight (moves, attacks, marker) arrives with the bosses.

#include "engine/core/math/Vector3.h"
#include "game/Scripts/Entities/BossType.h"
#include "game/Scripts/Entities/Hittable.h"

namespace engine {
template <typename T>
class Fields;
}

class Boss : public Hittable {
  public:
    float ExecutionRotationSpeed = 20.0f;  // turn toward the hero in the finisher, 1 / seconds; above 0
    BossType Type = BossType::ASTRONAUT;
    bool IsMoving = false;
    bool IsAttacking = false;
    bool BeingAttacked = false;  // inside the hero's combo

    static void Describe(engine::Fields<Boss>& f);

    void Awake() override;

    // One combo hit from the hero: one hit point.
    void Attacked();
    // Switches its off-screen marker off while the hero fights it up close.
    void HideMarker();
    // Reports the boss kill and removes the boss; later calls do nothing.
    void Die(const engine::Vector3& direction) override;
};
