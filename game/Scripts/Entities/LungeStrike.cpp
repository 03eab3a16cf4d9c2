/*
 * The steps of a charged lunge, for a fighter that keeps the timer, blade and bar itself and
 * passes them in. Prepare must come before Charge and ResetBar, since both rely on the bar colour
 * it stores. Charge first turns the fighter and fills the bar, then blinks it; Lunge moves the
 * fighter one frame's step, and Touch hurts the hero.
 */
#include "game/Scripts/Entities/LungeStrike.h"

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/ui/UiImage.h"
#include "game/Scripts/Entities/Player.h"

#include <algorithm>
#include <cmath>

using engine::Vector3;

namespace {

// The wind-up's turn is brisk whatever the fighter's own rotation speed.
constexpr float kTurnBoost = 20.0f;

}  // namespace

void LungeStrike::Prepare(engine::Collider* blade, engine::UiImage* bar) {
    if (bar) _barColor = bar->color;
    SetBlade(blade, false);
}

void LungeStrike::Charge(engine::Transform& self, const engine::Transform* hero, float t, float chargingDelay,
                         float blinkingSpeed, float rotationSpeed, engine::UiImage* bar) const {
    if (t < chargingDelay) {
        if (hero) {
            Vector3 to = hero->Position() - self.Position();
            Vector3 forward =
                Vector3::Slerp(self.Forward(), to, engine::Time::deltaTime * rotationSpeed * kTurnBoost);
            // Flattened after the blend, so a hero at another height does not tilt the fighter; a
            // vector that is almost zero is skipped because it gives no direction.
            forward.y = 0.0f;
            if (forward.SqrMagnitude() > 1e-10f) self.SetForward(forward);
        }
        if (bar && chargingDelay > 0.0f) bar->SetFillAmount(t / chargingDelay);
    } else if (bar) {
        // Maps the sine from -1..1 to 0..1: -1 shows the bar's own colour, 0 is halfway and 1 is
        // white.
        float blend = std::clamp(0.5f * std::sin(t * blinkingSpeed) + 0.5f, 0.0f, 1.0f);
        bar->color = engine::Color::Lerp(_barColor, engine::Color{1.0f, 1.0f, 1.0f, 1.0f}, blend);
    }
}

void LungeStrike::ResetBar(engine::UiImage* bar) const {
    if (!bar) return;
    bar->color = _barColor;
    bar->SetFillAmount(0.0f);
}

bool LungeStrike::InAttackClip(const engine::Animator* anim) {
    return anim && anim->GetCurrentStateInfo(0).name == "Attack";
}

void LungeStrike::Lunge(engine::Transform& self, float speed) {
    self.SetPosition(self.Position() + self.Forward() * speed * engine::Time::deltaTime);
}

void LungeStrike::SetBlade(engine::Collider* blade, bool live) {
    if (blade) blade->SetEnabled(live);
}

void LungeStrike::Touch(engine::Collider& other, const engine::Transform& self, bool striking, int damage) {
    if (!striking || _heroHurt) return;
    Player* hero = other.GetGameObject().GetComponent<Player>();
    if (!hero) return;
    // Set only once a hero is found, so touching a wall first does not use up the hit; while it is
    // set, further touches do nothing.
    _heroHurt = true;
    hero->TakeDamage(self.Forward(), damage);
}
