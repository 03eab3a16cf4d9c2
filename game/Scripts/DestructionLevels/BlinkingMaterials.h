#pragma once
// Makes the first mesh renderer on its object or below blink between two materials (warning lights).
// The blinking ends once the component is found disabled and does not come back with it.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/render/Material.h"

#include <memory>

namespace engine {
template <typename T>
class Fields;
class MeshRenderer;
}  // namespace engine

class BlinkingMaterials : public engine::Behaviour {
public:
    float blinkDelay = 0.5f;
    std::shared_ptr<engine::Material> blinkMat1, blinkMat2;

    static void Describe(engine::Fields<BlinkingMaterials>& f);
    void Awake() override;

private:
    engine::Routine Blink();
    engine::Ref<engine::MeshRenderer> _mr;
};
