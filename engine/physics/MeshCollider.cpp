/*
 * Stores either one mesh or a list of chunks, never both, and reports each change to the base,
 * which has the shape built again; an unchanged convex flag is ignored to spare that work.
 */
#include "engine/physics/MeshCollider.h"

#include "engine/data/Fields.h"

namespace engine {

void MeshCollider::Describe(Fields<MeshCollider>& f) {
    f.Include<Collider>();
    f.Field("convex", &MeshCollider::_convex, false);
}

void MeshCollider::SetMesh(SharedPhysicsMesh mesh) {
    _mesh = std::move(mesh);
    _chunks.clear();
    ShapeChanged();
}

void MeshCollider::SetMeshChunks(std::vector<SharedPhysicsMesh> chunks) {
    _mesh.reset();
    _chunks = std::move(chunks);
    ShapeChanged();
}

void MeshCollider::SetConvex(bool convex) {
    if (_convex == convex) return;
    _convex = convex;
    ShapeChanged();
}

}  // namespace engine
