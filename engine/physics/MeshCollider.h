#pragma once
// A collider made from triangles. Concave (the default) keeps every triangle and suits static level
// geometry and kinematic bodies; it is hit from the front faces only. Convex wraps the points in
// their hull and is what a dynamic body needs: a concave mesh on a dynamic body is used as its hull,
// with a warning. The mesh is copied into the physics world at the next step after SetMesh, so a
// mesh rebuilt at run time is handed over by calling SetMesh again.

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsMesh.h"

namespace engine {

class MeshCollider : public Collider {
  public:
    MeshCollider() : Collider(ColliderShape::Mesh) {}

    // The mesh itself is handed over at run time (SetMesh); data files set only the flags.
    static void Describe(Fields<MeshCollider>& f);

    const SharedPhysicsMesh& Mesh() const { return _mesh; }
    // nullptr leaves the collider without a shape (it then touches nothing).
    void SetMesh(SharedPhysicsMesh mesh);
    bool Convex() const { return _convex; }
    void SetConvex(bool convex);

  private:
    SharedPhysicsMesh _mesh;
    bool _convex = false;
};

}  // namespace engine
