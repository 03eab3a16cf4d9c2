/*
 * Adds the referenced navigation data on enable and keeps the returned handle, which both guards
 * against a second add and tells OnDestroy what to remove. Disabling alone leaves the mesh in
 * place.
 */
#include "game/Scripts/Utilities/NavMeshUpdateOnEnable.h"

#include "engine/core/Log.h"
#include "engine/data/Fields.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshData.h"

void NavMeshUpdateOnEnable::Describe(engine::Fields<NavMeshUpdateOnEnable>& f) {
    f.Field("m_NavMeshData", &NavMeshUpdateOnEnable::m_NavMeshData);
}

void NavMeshUpdateOnEnable::OnEnable() {
    // Enabled again after a disable: the mesh is still there, and a second copy would overlap it.
    if (m_NavMeshInstance.Valid()) return;
    std::shared_ptr<const engine::NavMeshData> data = m_NavMeshData.Shared();
    // The handle stays invalid here, so the next enable tries again.
    if (!data) {
        engine::Log::Error("NavMeshUpdateOnEnable on '{}': no navigation data to add", GetGameObject().Name());
        return;
    }
    m_NavMeshInstance = engine::NavMesh::AddNavMeshData(std::move(data));
}

void NavMeshUpdateOnEnable::OnDestroy() {
    if (!m_NavMeshInstance.Valid()) return;
    engine::NavMesh::RemoveNavMeshData(m_NavMeshInstance);
    // Emptied so that the handle no longer names a removed mesh.
    m_NavMeshInstance = {};
}
