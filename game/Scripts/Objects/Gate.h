#pragma once
// A group of gate panels in the palette's order, with the floor behind them in the group's colour. The hero
// passing through takes the colour of the nearest panel (the earlier one on a tie); the group acts once.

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

class Gate : public engine::Behaviour {
  public:
    engine::Ref<LevelColors> levelColors;

    static void Describe(engine::Fields<Gate>& f);

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;

    void SetNextColor(int color);
    engine::Color GetColor(const engine::Vector3& heroPosition);

    // Shared by the gate kinds: the panel nearest `at` (the earlier one on a tie), -1 without panels.
    static int NearestPanel(const std::vector<engine::Ref<engine::MeshRenderer>>& panels, const engine::Vector3& at);
    // Shows only the panels whose colour differs from `taken`.
    static void HidePanelsOf(const std::vector<engine::Ref<engine::MeshRenderer>>& panels, const engine::Color& taken);
    // Hides the parent of the first particle effect on `root` or below it.
    static void HideEffect(engine::GameObject& root);
    // The hero's solid body, not its pickup sphere.
    static bool IsHeroBody(engine::Collider& other);

    const std::vector<engine::Ref<engine::MeshRenderer>>& Panels() const { return _gates; }

  private:
    engine::Ref<engine::MeshRenderer> _nextFloor;
    std::vector<engine::Ref<engine::MeshRenderer>> _gates;
    bool _destroyGateOnCollision = false;
    int _selectColor = 1;
};
