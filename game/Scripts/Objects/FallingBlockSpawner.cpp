/*
 * Creates a grid of blocks as children of this object when it wakes. The fields are checked before
 * anything is created, so a wrong setup logs an error and leaves no blocks.
 */
#include "game/Scripts/Objects/FallingBlockSpawner.h"

#include "engine/core/Log.h"
#include "engine/data/Fields.h"
#include "engine/data/Instantiate.h"

using engine::Vector3;

void FallingBlockSpawner::Describe(engine::Fields<FallingBlockSpawner>& f) {
    f.Field("blockPrefab", &FallingBlockSpawner::blockPrefab);
    f.Field("blockSize", &FallingBlockSpawner::blockSize, 2.0f);
    f.Field("gridSize", &FallingBlockSpawner::gridSize);
}

Vector3 FallingBlockSpawner::CellPosition(int i, int j, float size, int columns, int rows) {
    // Half the grid's span is subtracted so that the centre falls on the origin. With size 2,
    // three columns stand at -2, 0 and 2, and two columns at -1 and 1.
    return {size * static_cast<float>(i) - size * static_cast<float>(columns - 1) * 0.5f, 0.0f,
            size * static_cast<float>(j) - size * static_cast<float>(rows - 1) * 0.5f};
}

void FallingBlockSpawner::Awake() {
    // The length is tested first, which makes the two index reads valid. A count of zero passes
    // and yields an empty grid.
    if (gridSize.size() != 2 || gridSize[0] < 0 || gridSize[1] < 0) {
        engine::Log::Error("FallingBlockSpawner on '{}': field 'gridSize' must be two counts (columns, rows)",
                           GetGameObject().Name());
        return;
    }
    if (!blockPrefab) {
        engine::Log::Error("FallingBlockSpawner on '{}': field 'blockPrefab' is not set", GetGameObject().Name());
        return;
    }
    for (int i = 0; i < gridSize[0]; ++i)
        for (int j = 0; j < gridSize[1]; ++j) {
            engine::GameObject* block = engine::Instantiate(blockPrefab, &GetTransform());
            if (!block) return;
            // Set in local space, so the grid follows the spawner's own position, rotation and
            // scale.
            block->GetTransform().SetLocalPosition(CellPosition(i, j, blockSize, gridSize[0], gridSize[1]));
            block->GetTransform().SetLocalScale(Vector3::one * blockSize);
        }
}
