#pragma once
// Queries and data registration on the current World's navigation, in the forms game code calls.
// Areas: 0 Walkable, 1 Not Walkable (blocks, never part of the mesh), 2 Jump, 3..15 free for levels.
// An area mask has bit i set for area i.

#include "engine/core/math/Vector3.h"
#include "engine/nav/NavMeshData.h"
#include "engine/nav/NavMeshDataInstance.h"
#include "engine/nav/NavMeshHit.h"

#include <memory>

namespace engine {

class NavMesh {
  public:
    static constexpr int kAreaCount = 16;
    static constexpr int kWalkableArea = 0;
    static constexpr int kNotWalkableArea = 1;
    static constexpr int kJumpArea = 2;
    static constexpr int AllAreas = -1;

    // The nearest point on the mesh within `maxDistance` of `source` whose area is in `areaMask`.
    static bool SamplePosition(const Vector3& source, NavMeshHit& hit, float maxDistance, int areaMask);

    static NavMeshDataInstance AddNavMeshData(std::shared_ptr<const NavMeshData> data);
    // Harmless for an invalid or already removed instance.
    static void RemoveNavMeshData(NavMeshDataInstance instance);

    // Path cost multiplier of an area (1 by default), used by every agent's planning.
    static void SetAreaCost(int area, float cost);
    static float GetAreaCost(int area);
};

}  // namespace engine
