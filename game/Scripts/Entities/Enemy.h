#pragma once
// Base of the ordinary enemies. One killing blow ends them: the death reports the kill to the level flow
// and removes the enemy. Money drops, ragdolls, alerting and attacks arrive with the enemy family.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Vector3.h"
#include "engine/data/Fields.h"

class Enemy : public engine::Behaviour {
  public:
    // Shown from the start when the level asks for alert icons; its first child carries a colour tween.
    engine::Ref<engine::GameObject> alertIcon;

    static void Describe(engine::Fields<Enemy>& f) { f.Field("alertIcon", &Enemy::alertIcon); }

    // The death, along the blow's horizontal direction. A second blow on a dying enemy does nothing.
    virtual void Ragdoll(const engine::Vector3& direction);
    bool IsDead() const { return _dead; }

  private:
    bool _dead = false;
};
