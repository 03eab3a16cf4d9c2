/*
 * Keeps a fighter's hit points in step with a health bar made from a prefab. SetUp fills HP and
 * stores references into the bar's copy, TakeDamage lowers HP and then either refreshes the bar or
 * hands over to the virtual Die, and Die removes the bar.
 */
#include "game/Scripts/_PVP/Hittable.h"

#include "engine/core/World.h"
#include "engine/data/Fields.h"
#include "engine/data/Instantiate.h"
#include "engine/ui/UiImage.h"
#include "game/Scripts/_PVP/HealthBillboardManager.h"

namespace Duel {

void Hittable::Describe(engine::Fields<Hittable>& f) {
    f.Field("maxHP", &Hittable::maxHP, 100.0f);
    f.Field("healthBarPrefab", &Hittable::healthBarPrefab);
}

engine::UiImage* Hittable::HealthBar() const { return _healthBar.Get(); }

void Hittable::SetUp() {
    HP = maxHP;
    // Without a prefab the fighter still has its hit points; the bar references stay empty and the
    // display steps are skipped.
    if (!healthBarPrefab) return;
    engine::GameObject* hud = engine::Instantiate(healthBarPrefab, &GetTransform());
    if (!hud) return;
    _hud = &hud->GetTransform();
    if (engine::Transform* bar = HealthBillboardManager::FindByName(hud->GetTransform(), "Bar"))
        _healthBar = bar->GetGameObject().GetComponent<engine::UiImage>();
    _healthUI = hud->GetComponent<HealthBillboardManager>();
}

void Hittable::TakeDamage(const engine::Vector3& direction, float damage) {
    HP -= damage;
    if (HP <= 0.0f) {
        Die(direction);
        return;
    }
    if (!_hud) return;
    if (HealthBillboardManager* ui = _healthUI.Get()) ui->SetVisible();
    UpdateHealthBar();
}

void Hittable::Die(const engine::Vector3&) {
    // TakeDamage calls Die again for a further hit while HP is at or below zero, so repeats have
    // to end here.
    if (IsDead) return;
    IsDead = true;
    if (engine::Transform* hud = _hud.Get()) engine::Destroy(&hud->GetGameObject());
}

void Hittable::UpdateHealthBar() {
    // 30 of 100 HP gives a fill of 0.3; a maxHP of zero gives an empty bar instead of a division
    // by zero.
    if (engine::UiImage* bar = _healthBar.Get()) bar->SetFillAmount(maxHP > 0.0f ? HP / maxHP : 0.0f);
}

}  // namespace Duel
