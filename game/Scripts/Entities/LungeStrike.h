#pragma once
// The two-sword fighters' lunge, shared by the advanced swordsman and the boss: the wind-up that turns
// toward the hero while the charge bar fills and then blinks, the blade's trigger live only while the
// strike is, and at most one hurt per strike.

#include "engine/core/math/Color.h"

namespace engine {
class Animator;
class Collider;
class Transform;
class UiImage;
}  // namespace engine

class LungeStrike {
  public:
    // Remembers the bar's own colour (the blink returns to it) and puts the blade away.
    void Prepare(engine::Collider* blade, engine::UiImage* bar);

    // One frame of the wind-up at time t since it began: before chargingDelay the fighter turns toward
    // the hero and the bar fills; after it the bar blinks.
    void Charge(engine::Transform& self, const engine::Transform* hero, float t, float chargingDelay,
                float blinkingSpeed, float rotationSpeed, engine::UiImage* bar) const;
    void ResetBar(engine::UiImage* bar) const;

    static bool InAttackClip(const engine::Animator* anim);
    // One frame of the lunge along the fighter's forward axis.
    static void Lunge(engine::Transform& self, float speed);
    static void SetBlade(engine::Collider* blade, bool live);

    // The blade touching `other` while striking: the hero takes `damage` once per strike.
    void Touch(engine::Collider& other, const engine::Transform& self, bool striking, int damage);
    // The next strike may hurt again.
    void Rearm() { _heroHurt = false; }

  private:
    engine::Color _barColor;
    bool _heroHurt = false;
};
