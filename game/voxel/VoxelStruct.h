#pragma once
// A piece broken off a building at run time (fragmentation hits, collapse): built at once or one frame
// later, then hidden until the building shows its rebuilt mesh. The caller places the object and adds the
// body. Without an origin the component removes itself once built (the body and mesh stay); with one it
// stays, so the building's reset can find and remove the piece.

#include "game/voxel/Int3.h"
#include "game/voxel/Mesher.h"
#include "game/voxel/PlacedVoxel.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/jobs/Allocator.h"
#include "engine/render/Material.h"

#include <memory>
#include <vector>

namespace engine {
template <typename T>
class Fields;
}

namespace Shardwell {

class VoxelObject;

class VoxelStruct : public engine::Behaviour {
public:
    static void Describe(engine::Fields<VoxelStruct>& f);

    Int3 length;
    std::unique_ptr<Mesher> builder;     // only while building
    engine::Ref<VoxelObject> voxOrigin;  // set only for pieces of a resettable building

    // useDelay false: built at once. True: the mesh is taken one frame later, then the piece hides
    // until ShowWithBuilding.
    void BuildObject(std::vector<PlacedVoxel> data, const std::shared_ptr<engine::Material>& material,
                     engine::Allocator fragAllocator, bool useDelay, VoxelObject* origin);

    // The building showed its rebuilt mesh: show the piece. A hide still to come is cancelled, so a piece
    // whose own mesh was ready later than the building's never stays hidden.
    void ShowWithBuilding();
    bool IsBuilding() const { return builder != nullptr; }

    void OnDestroy() override;
    void OnApplicationQuit() override;

private:
    engine::Routine DelayedBuild(std::shared_ptr<engine::Material> material, engine::Ref<VoxelObject> origin,
                                 bool hasOrigin);
    // After the mesh was taken: false when the piece came out empty and was destroyed.
    bool Finish(const std::optional<VoxelMeshData>& mesh, const std::shared_ptr<engine::Material>& material);
    void KeepOrForget(VoxelObject* origin);
    void DisposeBuilder();

    bool _shown = false;
};

}  // namespace Shardwell
