#pragma once
// A thrown grenade: the thrower gives it its launch velocity; it explodes at its first contact, killing
// the hero within explosionRadius, and hides its thrower's target marker.

#include "engine/core/Behaviour.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Vector3.h"
#include "engine/data/Template.h"

namespace engine {
template <typename T>
class Fields;
}

class GrenadeEnemy;
class GrenadeSpawner;

class Grenade : public engine::Behaviour {
  public:
    float explosionRadius = 1.5f;
    engine::TemplateRef explosion;  // optional effect
    engine::LayerMask playerLM;

    static void Describe(engine::Fields<Grenade>& f);

    void Init(GrenadeEnemy* thrower, const engine::Vector3& velocity);
    void Init(GrenadeSpawner* thrower, const engine::Vector3& velocity);
    void Explode();
    void OnCollisionEnter(const engine::Collision& collision) override;

    bool HasExploded() const { return _exploded; }

  private:
    void Launch(const engine::Vector3& velocity);

    engine::Ref<GrenadeEnemy> _enemy;
    engine::Ref<GrenadeSpawner> _spawner;
    bool _exploded = false;
};
