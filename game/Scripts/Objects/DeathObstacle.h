#pragma once
// A deadly obstacle: touching it kills the hero. With an endPoint it slides back and forth between
// where it stood and that point (movementSpeed is lerp progress per second); the hero is thrown along
// its direction of travel, or not at all by one standing still.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Vector3.h"

namespace engine {
template <typename T>
class Fields;
}

class DeathObstacle : public engine::Behaviour {
  public:
    float movementSpeed = 0.5f;
    engine::Ref<engine::Transform> endPoint;

    static void Describe(engine::Fields<DeathObstacle>& f);

    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnTriggerEnter(engine::Collider& other) override;

    float LerpValue() const { return _lerpValue; }
    // Its direction of travel over the last frame, whoever moved it; zero at rest.
    engine::Vector3 HitDirection() const;

  private:
    engine::Routine Slide();
    void Touch(engine::GameObject* other, bool otherIsTrigger);

    engine::Vector3 _startPoint;
    engine::Vector3 _endPoint;
    engine::Vector3 _lastPos;  // where the last frame left it
    engine::Vector3 _travel;
    float _lerpValue = 0.0f;
};
