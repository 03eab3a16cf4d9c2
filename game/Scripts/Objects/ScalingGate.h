#pragma once
// One gate panel stretched between two pillars, `_length` wider than the template (half on each side).
// Passing it gives the hero the panel's colour once.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Color.h"
#include "engine/core/math/Vector3.h"

#include <vector>

namespace engine {
template <typename T>
class Fields;
class MeshRenderer;
}  // namespace engine

class LevelColors;

class ScalingGate : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> nextFloor;  // carries a MeshRenderer
    engine::Ref<engine::MeshRenderer> gate;
    engine::Ref<engine::GameObject> gateParticles;
    engine::Ref<engine::Transform> pillarLeft;
    engine::Ref<engine::Transform> pillarRight;
    int selectedColor = 1;
    std::vector<engine::Color> colors;
    engine::Ref<LevelColors> levelColors;

    static void Describe(engine::Fields<ScalingGate>& f);

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;

    void SetGateColor();
    void SetGateColor(int color);
    void SetSize(float length);
    engine::Color GetColor(const engine::Vector3& heroPosition) const;

  private:
    float _length = 0.0f;
};
