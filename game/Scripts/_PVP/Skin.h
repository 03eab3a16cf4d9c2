#pragma once
// One look of the computer's fighter: its body mesh, material and whether it wears sunglasses.

#include "engine/data/AssetRef.h"

#include <memory>

namespace engine {
template <typename T>
class Fields;
class Material;
class SkinnedMesh;
}  // namespace engine

namespace Duel {

class Skin {
  public:
    engine::AssetRef<const engine::SkinnedMesh> Mesh;
    std::shared_ptr<engine::Material> Material;  // none: the body's vertex colours
    bool UseSunglasses = false;

    static void Describe(engine::Fields<Skin>& f);
};

}  // namespace Duel
