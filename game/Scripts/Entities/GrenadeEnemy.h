#pragma once
// The grenade thrower. It stands on its spot and, from creation to its death, every grenadeThrowDelay
// seconds marks the fixed target (a marker sized by the grenade's blast radius), then plays its throw;
// the clip's events show the grenade in its hand and throw it on a ballistic arc. Outside wave levels
// the level flow leaves it out of the kills needed, and it gets no position marker.

#include "engine/core/Ref.h"
#include "engine/data/Template.h"
#include "game/Scripts/Entities/Enemy.h"

namespace engine {
template <typename T>
class Fields;
class Animator;
}

class GrenadeEnemy : public Enemy {
  public:
    float grenadeThrowDelay = 3.0f;
    float targetFXTimeBeforeAnim = 1.0f;
    float grenadeAngle = 45.0f;
    engine::Ref<engine::Transform> targetLocation;
    engine::Ref<engine::GameObject> grenadeInHand;
    engine::TemplateRef grenadePrefab;  // carries a Grenade
    engine::TemplateRef targetFX;

    static void Describe(engine::Fields<GrenadeEnemy>& f);

    void Start() override;
    // Clip events of "Grenade Throw".
    void ShowGrenade();
    void ThrowGrenade();
    // Called by its grenade when it explodes.
    void HideTargetFX();

    engine::GameObject* TargetMarker() const { return _targetFX.Get(); }

  private:
    engine::Routine ThrowLoop();

    engine::Ref<engine::GameObject> _targetFX;
    engine::Ref<engine::Animator> _anim;
};
