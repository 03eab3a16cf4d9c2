#pragma once
// A collider made from triangles. Concave (the default) keeps every triangle and suits static level
// geometry and kinematic bodies; it is hit from the front faces only. Convex wraps the points in
// their hull and is what a dynamic body needs: a concave mesh on a dynamic body is used as its hull,
// with a warning. The mesh is copied into the physics world at the next step after SetMesh, so a
// mesh rebuilt at run time is handed over by calling SetMesh again.
//
// A large concave mesh that changes in places (a building losing voxels) is better handed over in chunks
// (SetMeshChunks): the physics world keeps one triangle tree per chunk and, given a new chunk list, builds
// trees only for the chunks whose mesh pointer changed, so a local change costs a local rebuild.

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsMesh.h"

#include <vector>

namespace engine {

class MeshCollider : public Collider {
  public:
    MeshCollider() : Collider(ColliderShape::Mesh) {}

    // The mesh itself is handed over at run time (SetMesh); data files set only the flags.
    static void Describe(Fields<MeshCollider>& f);

    const SharedPhysicsMesh& Mesh() const { return _mesh; }
    // nullptr leaves the collider without a shape (it then touches nothing). Drops any chunks.
    void SetMesh(SharedPhysicsMesh mesh);
    // The mesh as several parts making one collider; null or empty parts are skipped. Keep handing the
    // same pointer for a part that did not change. Drops any single mesh. As a convex hull (Convex, or on
    // a dynamic body) the hull of all parts' points is used.
    void SetMeshChunks(std::vector<SharedPhysicsMesh> chunks);
    const std::vector<SharedPhysicsMesh>& MeshChunks() const { return _chunks; }
    bool Convex() const { return _convex; }
    void SetConvex(bool convex);

  private:
    SharedPhysicsMesh _mesh;
    std::vector<SharedPhysicsMesh> _chunks;
    bool _convex = false;
};

}  // namespace engine
