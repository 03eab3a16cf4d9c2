#pragma once
// A gate group with alternative layouts (one, two, three panels...): `_numberOfGates` picks one, the others
// are hidden. Its panels take the palette in order; a floor colour beyond the panels is put on one panel
// other than the last. It stays live: every touch of the hero (its pickup sphere too) chooses again.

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

class GatePreset : public engine::Behaviour {
  public:
    std::vector<engine::Ref<engine::MeshRenderer>> Gates;
    engine::Ref<LevelColors> levelColors;

    static void Describe(engine::Fields<GatePreset>& f);

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;

    void SetGate(int numberOfGates);
    void SetNextColor(int color);
    engine::Color GetColor(const engine::Vector3& heroPosition);

  private:
    engine::Ref<engine::MeshRenderer> _nextFloor;
    bool _destroyGateOnCollision = false;
    int _selectColor = 1;
    int _numberOfGates = 1;
    std::vector<engine::Ref<engine::Transform>> _gateType;
};
