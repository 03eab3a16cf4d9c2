#pragma once
// A floor pad in the colour of the enemy it prepares the hero for: stepping on it gives the hero that
// colour. An enemy wearing no palette colour is given the pad's own. Without destroyOnCollision the pad
// stays and colours the hero at every touch.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Color.h"
#include "engine/core/math/Vector3.h"

#include <vector>

namespace engine {
template <typename T>
class Fields;
class SpriteRenderer;
}  // namespace engine

class LevelColors;

class PadGate : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> nextEnemy;  // carries an Enemy
    bool destroyOnCollision = false;
    int selectedColor = 1;
    std::vector<engine::Color> colors;
    engine::Ref<LevelColors> levelColors;
    bool rotateOutline = false;
    bool clockwise = true;
    engine::Vector3 direction{0.0f, 0.0f, 90.0f};

    static void Describe(engine::Fields<PadGate>& f);

    void Start() override;
    void Update() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnTriggerEnter(engine::Collider& other) override;

    void SetPad();
    engine::Color GetColor();
    engine::Color PadColor() const;

  private:
    engine::Routine ColorSetUp();
    void Touched(engine::GameObject* other);

    engine::Ref<engine::SpriteRenderer> _pad;
    engine::Ref<engine::Transform> _padOutline;
};
