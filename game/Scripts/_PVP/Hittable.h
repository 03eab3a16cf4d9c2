#pragma once
// Base of the duel's fighters: float hit points and an optional floating health bar, a copy of
// healthBarPrefab made a child of the fighter at set-up, whose image "Bar" shows HP / maxHP.
// Die runs once, when HP reaches 0.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Vector3.h"
#include "engine/data/Template.h"

namespace engine {
template <typename T>
class Fields;
class UiImage;
}  // namespace engine

namespace Duel {

class HealthBillboardManager;

class Hittable : public engine::Behaviour {
  public:
    float maxHP = 100.0f;
    engine::TemplateRef healthBarPrefab;
    float HP = 0.0f;
    bool IsDead = false;

    static void Describe(engine::Fields<Hittable>& f);

    void Start() override { SetUp(); }

    // The set-up, once, before the first frame. Overrides call the base first.
    virtual void SetUp();
    virtual void TakeDamage(const engine::Vector3& direction, float damage);
    virtual void Die(const engine::Vector3& direction);
    void UpdateHealthBar();

    engine::Transform* Hud() const { return _hud.Get(); }
    engine::UiImage* HealthBar() const;

  protected:
    engine::Ref<engine::Transform> _hud;
    engine::Ref<engine::UiImage> _healthBar;
    engine::Ref<HealthBillboardManager> _healthUI;
};

}  // namespace Duel
