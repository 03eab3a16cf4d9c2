#pragma once
// Puts a baked navigation mesh shipped with the content under the level's walkers when its object is
// enabled, and takes it away when the object goes, so a level need not build its mesh at load.

#include "engine/core/Behaviour.h"
#include "engine/data/AssetRef.h"
#include "engine/nav/NavMeshDataInstance.h"

namespace engine {
template <typename T>
class Fields;
class NavMeshData;
}  // namespace engine

class NavMeshUpdateOnEnable : public engine::Behaviour {
  public:
    engine::AssetRef<const engine::NavMeshData> m_NavMeshData;
    engine::NavMeshDataInstance m_NavMeshInstance;

    static void Describe(engine::Fields<NavMeshUpdateOnEnable>& f);

    void OnEnable() override;
    void OnDestroy() override;
};
