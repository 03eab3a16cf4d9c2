#pragma once
// Level geometry that fades when it hides the hero (walls, pillars): the renderers and own material
// copies the occlusion fader changes. Also an Obstacle, so the running hero stumbles on it. Two fading
// objects are the same object to the fader when they stand at the same position.

#include "engine/core/Ref.h"
#include "engine/core/math/Vector3.h"
#include "game/Scripts/Objects/Obstacle.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace engine {
template <typename T>
class Fields;
class Material;
class Renderer;
}  // namespace engine

class FadingObject : public Obstacle {
  public:
    std::vector<engine::Ref<engine::Renderer>> Renderers;  // empty: every renderer here and below
    engine::Vector3 Position;                               // world position at creation
    std::vector<std::shared_ptr<engine::Material>> Materials;  // own copies, in renderer order
    float InitialAlpha = 1.0f;

    static void Describe(engine::Fields<FadingObject>& f);

    void Awake() override;

    std::size_t Hash() const;
    bool Equals(const FadingObject& other) const;
};
