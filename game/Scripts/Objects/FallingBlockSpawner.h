#pragma once
// Lays a grid of falling blocks centred on itself: gridSize x columns along its local x, gridSize y rows
// along its local z, blockSize apart and blockSize big.

#include "engine/core/Behaviour.h"
#include "engine/core/math/Vector3.h"
#include "engine/data/Template.h"

#include <vector>

namespace engine {
template <typename T>
class Fields;
}

class FallingBlockSpawner : public engine::Behaviour {
  public:
    engine::TemplateRef blockPrefab;  // carries a FallingBlock
    float blockSize = 2.0f;
    std::vector<int> gridSize{1, 1};  // columns, rows

    static void Describe(engine::Fields<FallingBlockSpawner>& f);

    void Awake() override;

    // The local position of the block in column i, row j.
    static engine::Vector3 CellPosition(int i, int j, float blockSize, int columns, int rows);
};
