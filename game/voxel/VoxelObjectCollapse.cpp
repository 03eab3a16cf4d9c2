// Collapse: after a burst of hits, cells no longer joined to the rest of the building by faces fall off as
// pieces. The fill runs on a worker; the result is applied here, on the main thread, to the grid as it is
// then (hits may have run meanwhile; they only set needsCollapsing again).

#include "game/voxel/CollapseBuilder.h"
#include "game/voxel/VoxelObject.h"
#include "game/voxel/VoxelStruct.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/jobs/JobSystem.h"
#include "engine/physics/MeshCollider.h"

#include <algorithm>

namespace Shardwell {

using engine::Vector3;

void VoxelObject::Update() {
    if (collapse && needsCollapsing && !activeCollapsing && _destructionCount == 0 && _data.IsValid()) {
        needsCollapsing = false;
        collapseBuilder = std::make_unique<CollapseBuilder>(
            *_data.Blocks, Vector3{float(_length.x), float(_length.y), float(_length.z)});
        activeCollapsing = true;
        // A worker's pass is taken on the next frame, waited for if it is late, never on whichever frame it
        // happened to end: what falls, and when, must not depend on the machine's load. The fill takes a
        // few milliseconds, well inside a frame.
        if (!engine::JobSystem::InlineMode()) return;
    }
    if (!activeCollapsing || !collapseBuilder) return;
    const std::vector<int> result = collapseBuilder->GetResult();
    if (debug)
        engine::Log::Info("Collapsing job finished, result/original length: {}, {}", result.size(),
                          GetVoxelCount());
    ApplyCollapse(result);
    collapseBuilder.reset();
    activeCollapsing = false;
}

void VoxelObject::ApplyCollapse(const std::vector<int>& result) {
    if (std::find(result.begin(), result.end(), -1) == result.end()) return;
    std::vector<std::vector<int>> groups(1);
    for (int v : result) {
        if (v == -1)
            groups.emplace_back();
        else
            groups.back().push_back(v);
    }
    groups.pop_back();  // what follows the last -1
    size_t kept = 0;
    for (size_t g = 1; g < groups.size(); ++g)
        if (groups[g].size() > groups[kept].size()) kept = g;
    const int cellCount = _data.CellCount();
    for (size_t g = 0; g < groups.size(); ++g) {
        if (g == kept) continue;
        std::vector<PlacedVoxel> records;
        records.reserve(groups[g].size());
        for (int cell : groups[g]) {
            // A hit during the pass may have taken the cell already: it fell with that hit.
            if (cell < 0 || cell >= cellCount || !(*_data.Blocks)[cell].active) continue;
            records.push_back(Placed(cell));
            _data.Blocks->Clear(cell);
        }
        const int cells = static_cast<int>(records.size());
        if (!_activeRb && physicsOnCollapse && cells > collapsePhysicsLimit) AddBuildingBody();
        if (debug) engine::Log::Info("Removed {} voxels using collapsing", cells);
        if (!records.empty()) SpawnCollapsed(std::move(records));
    }
    RestartRecalculation();
}

void VoxelObject::SpawnCollapsed(std::vector<PlacedVoxel> cells) {
    const int count = static_cast<int>(cells.size());
    engine::GameObject* piece = engine::GameObject::Create(Name() + " Fragment Collapsed");
    piece->GetTransform().SetPosition(GridToScene(GetMinV3(cells)));
    piece->GetTransform().SetLocalScale(Vector3::one * objectScale);
    piece->AddComponent<VoxelStruct>()->BuildObject(std::move(cells), MaterialOrDefault(), allocator,
                                                    delayRecalculation, isResetable ? this : nullptr);
    if (piece->IsDestroyRequested()) return;
    SetLooseLayer(*piece);
    auto* body = piece->AddComponent<engine::Rigidbody>();
    body->SetMass(totalMass / float(std::max(1, _data.CellCount())) * float(count));
    body->SetDrag(drag);
    body->SetAngularDrag(angularDrag);
    body->SetInterpolation(interpolation);
    // No push: the piece just falls.
    if (delayRecalculation) _activateOnRecalculation.emplace_back(piece);
}

}  // namespace Shardwell
