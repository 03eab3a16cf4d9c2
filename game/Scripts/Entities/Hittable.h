#pragma once
// Base of everything in the main run that a number of hit points keeps alive: the hero, bosses,
// bystanders and the shoot-out enemies. Damage lowers hp (it may go below zero) and shows the health bar
// when the object has one; at zero or below the overridable Die runs, once.
//
// The health bar is a copy of healthBarPrefab made a child of this object at start-up: a world-space
// canvas whose root carries a HealthBillboardManager and whose image named "Bar" is filled by hp/maxHP.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Vector3.h"
#include "engine/data/Template.h"

namespace engine {
template <typename T>
class Fields;
class UiImage;
}

class HealthBillboardManager;

class Hittable : public engine::Behaviour {
  public:
    int maxHP = 1;
    engine::TemplateRef healthBarPrefab;
    int hp = 0;
    bool IsDead = false;

    static void Describe(engine::Fields<Hittable>& f);

    // The start-up slot: runs once before the first frame. Overrides call the base first.
    void Start() override;
    // Ignored once dead. Largest-int damage is an instant kill; the subtraction saturates.
    virtual void TakeDamage(const engine::Vector3& dir, int dmg);
    virtual void Die(const engine::Vector3& dir);
    void UpdateHealthBar();

    engine::Transform* HealthBarObject() const { return _hud.Get(); }
    HealthBillboardManager* HealthUI() const;
    engine::UiImage* HealthBarFill() const;

  protected:
    // maxHP divides the bar's fill: a value of 0 or below is reported and read as 1.
    void CheckMaxHP();

    engine::Ref<engine::Transform> _hud;
    engine::Ref<engine::UiImage> _healthBar;
    engine::Ref<HealthBillboardManager> _healthUI;
};
