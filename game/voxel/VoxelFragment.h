#pragma once
// A pre-calculated fragment of a building: built hidden inside it at load, released (shown, detached,
// pushed) by a hit, and put back by the building's reset. The caller places the object and adds the body.

#include "game/voxel/Int3.h"
#include "game/voxel/Mesher.h"
#include "game/voxel/PlacedVoxel.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Vector3.h"
#include "engine/render/Material.h"

#include <memory>
#include <vector>

namespace engine {
template <typename T>
class Fields;
}

namespace Shardwell {

class VoxelObject;

class VoxelFragment : public engine::Behaviour {
public:
    static void Describe(engine::Fields<VoxelFragment>& f);

    Int3 length;
    engine::Vector3 startPosition;       // scene position when built: its resting place in the building
    std::unique_ptr<Mesher> builder;     // only while building
    engine::Ref<VoxelObject> voxOrigin;
    std::vector<int> fragment;           // flat indices of its cells in the building's grid

    // Builds at once and leaves the object inactive. False when the body came out empty: it is then
    // destroyed ("Meshbuilder returned invalid fragment Mesh!") and must not join the building's set.
    bool BuildObject(std::vector<PlacedVoxel> data, std::vector<int> frag,
                     const std::shared_ptr<engine::Material>& material, VoxelObject* origin);
    // Back to where it was built, unrotated, at rest and inactive.
    void ResetFrag();

    void OnDestroy() override;
    void OnApplicationQuit() override;

private:
    void DisposeBuilder();
};

}  // namespace Shardwell
