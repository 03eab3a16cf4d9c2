/*
 * Gives a component registry the text names of the voxel enums' values and of the voxel component
 * classes, all in one call that keeps no state of its own.
 */
#include "game/voxel/VoxelRegistry.h"

#include "engine/data/ComponentRegistry.h"
#include "engine/jobs/Allocator.h"
#include "game/voxel/VoxelCollider.h"
#include "game/voxel/VoxelFragment.h"
#include "game/voxel/Demo/Demo_Bomb.h"
#include "game/voxel/VoxelObject.h"
#include "game/voxel/VoxelStruct.h"

namespace Shardwell {

void RegisterVoxelComponents(engine::ComponentRegistry& r) {
    using VO = VoxelObject;
    // Names are paired with values one by one, so reordering the enum's declaration leaves each
    // name's meaning alone.
    r.AddEnum<VO::PivotType>({{"Standard", VO::PivotType::Standard},
                              {"Center", VO::PivotType::Center},
                              {"Min", VO::PivotType::Min}});
    r.AddEnum<VO::GenerationType>({{"Normal", VO::GenerationType::Normal},
                                   {"Safe", VO::GenerationType::Safe},
                                   {"Fast", VO::GenerationType::Fast}});
    r.AddEnum<VO::DestructionType>({{"PassiveVoxelRemoval", VO::DestructionType::PassiveVoxelRemoval},
                                    {"ActiveVoxelRemoval", VO::DestructionType::ActiveVoxelRemoval},
                                    {"FragmentationRemoval", VO::DestructionType::FragmentationRemoval},
                                    {"PreCalculatedFragments", VO::DestructionType::PreCalculatedFragments}});
    // The job module registers nothing of its own; its memory kinds are named here.
    if (!r.FindEnum(typeid(engine::Allocator))) {
        // Another module may have named this engine enum already, so it is added only when the
        // lookup by type finds nothing. The enums above have no such check: a second call on the
        // same registry would add them again.
        r.AddEnum<engine::Allocator>({{"Temp", engine::Allocator::Temp},
                                      {"TempJob", engine::Allocator::TempJob},
                                      {"Persistent", engine::Allocator::Persistent}});
    }
    r.Add<VO>("VoxelObject");
    r.Add<Demo_Bomb>("Demo_Bomb");
    r.Add<VoxelCollider>("VoxelCollider");
    r.Add<VoxelFragment>("VoxelFragment");
    r.Add<VoxelStruct>("VoxelStruct");
}

}  // namespace Shardwell
