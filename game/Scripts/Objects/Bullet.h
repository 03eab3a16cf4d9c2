#pragma once
// A projectile fired by the snipers: one push along its forward axis, then it flies until it touches
// anything. The hero it touches takes `damage`; it is gone at its first contact, or after `lifetime`
// seconds when it meets nothing.

#include "engine/core/Behaviour.h"
#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Vector3.h"
#include "engine/data/Template.h"

namespace engine {
template <typename T>
class Fields;
}

class Bullet : public engine::Behaviour {
  public:
    int damage = 1;
    float lifetime = 5.0f;

    static void Describe(engine::Fields<Bullet>& f);

    void Init(float speed);
    // A copy of `prefab` at `at`, pushed along `rotation`'s forward; null (said once by the caller) when
    // the template carries no Bullet.
    static Bullet* Fire(const engine::TemplateRef& prefab, const engine::Vector3& at, const engine::Quaternion& rotation,
                        float speed);
    void OnCollisionEnter(const engine::Collision& collision) override;

  private:
    bool _spent = false;
};
