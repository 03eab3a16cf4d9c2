/*
 * Hit points, death and the health bar are kept in step here. Start fills hp and builds the bar,
 * TakeDamage lowers hp and then either refreshes the bar or calls Die, and Die marks the object
 * dead and destroys the bar. The bar is optional throughout, so its references are tested at each
 * use.
 */
#include "game/Scripts/Entities/Hittable.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/Fields.h"
#include "engine/data/Instantiate.h"
#include "engine/ui/UiImage.h"
#include "game/Scripts/Entities/Player.h"
#include "game/Scripts/UI/HealthBillboardManager.h"

#include <algorithm>
#include <cstdint>
#include <limits>

void Hittable::Describe(engine::Fields<Hittable>& f) {
    f.Field("maxHP", &Hittable::maxHP);
    f.Field("healthBarPrefab", &Hittable::healthBarPrefab);
}

void Hittable::Start() {
    // The hero loads its hit points itself (they carry over between levels).
    if (!GetComponent<Player>()) {
        CheckMaxHP();
        hp = maxHP;
    }
    if (!healthBarPrefab) return;
    engine::GameObject* bar = engine::Instantiate(healthBarPrefab, &GetTransform());
    if (!bar) return;
    _hud = &bar->GetTransform();
    _healthUI = bar->GetComponent<HealthBillboardManager>();
    if (engine::Transform* fill = HealthBillboardManager::FindByName(bar->GetTransform(), "Bar"))
        _healthBar = fill->GetGameObject().GetComponent<engine::UiImage>();
    // A badly built bar is reported but kept; the part that was found goes on working without the
    // other.
    if (!_healthUI || !_healthBar)
        engine::Log::Error("Hittable on '{}': field 'healthBarPrefab': the health bar needs a "
                           "HealthBillboardManager on its root and an image named \"Bar\"",
                           GetGameObject().Name());
}

void Hittable::CheckMaxHP() {
    if (maxHP > 0) return;
    engine::Log::Error("Hit points on '{}': field 'maxHP' must be above 0, got {}; using 1", GetGameObject().Name(),
                       maxHP);
    maxHP = 1;
}

void Hittable::TakeDamage(const engine::Vector3& dir, int dmg) {
    if (IsDead) return;
    // hp may already be negative (damage after the level end), so a largest-int blow would overflow.
    int64_t next = static_cast<int64_t>(hp) - static_cast<int64_t>(dmg);
    // For example, hp -5 with damage 2147483647 gives -2147483652, which no longer fits an int and
    // is clamped to -2147483648.
    hp = static_cast<int>(std::clamp<int64_t>(next, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    if (hp <= 0) {
        Die(dir);
        return;
    }
    if (HealthBillboardManager* ui = _healthUI.Get()) {
        ui->SetVisible();
        UpdateHealthBar();
    }
}

void Hittable::Die(const engine::Vector3&) {
    // Die can be called directly as well as from TakeDamage, so it needs its own test to act only
    // once.
    if (IsDead) return;
    IsDead = true;
    if (engine::Transform* hud = _hud.Get()) engine::Destroy(&hud->GetGameObject());
}

HealthBillboardManager* Hittable::HealthUI() const { return _healthUI.Get(); }

engine::UiImage* Hittable::HealthBarFill() const { return _healthBar.Get(); }

void Hittable::UpdateHealthBar() {
    engine::UiImage* bar = _healthBar.Get();
    if (!bar) return;
    // The casts matter: 3 of 4 hit points fill 0.75, where integer division would give 0. maxHP is
    // public and may change after Start's check, so zero is tested again.
    bar->SetFillAmount(maxHP > 0 ? static_cast<float>(hp) / static_cast<float>(maxHP) : 0.0f);
}
