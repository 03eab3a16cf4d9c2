/*
 * Static shortcuts that pass each call to the current Navigation and keep no state of their own.
 * Removal goes through Find and does nothing when there is no navigation, while the other calls
 * use Current's result directly.
 */
#include "engine/nav/NavMesh.h"

#include "engine/nav/Navigation.h"

namespace engine {

bool NavMesh::SamplePosition(const Vector3& source, NavMeshHit& hit, float maxDistance, int areaMask) {
    return Navigation::Current().SamplePosition(source, hit, maxDistance, areaMask);
}

NavMeshDataInstance NavMesh::AddNavMeshData(std::shared_ptr<const NavMeshData> data) {
    return Navigation::Current().AddData(std::move(data));
}

void NavMesh::RemoveNavMeshData(NavMeshDataInstance instance) {
    if (Navigation* nav = Navigation::Find()) nav->RemoveData(instance);
}

void NavMesh::SetAreaCost(int area, float cost) {
    Navigation::Current().SetAreaCost(area, cost);
}

float NavMesh::GetAreaCost(int area) {
    return Navigation::Current().GetAreaCost(area);
}

}  // namespace engine
