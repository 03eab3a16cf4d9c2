#pragma once
// Builds navigation at run time from the geometry under its object (its own and its active
// descendants'), and keeps the result added to the Navigation while it is enabled. Geometry comes
// from NavMeshSource components and from the registered collectors of the chosen kind; an object's
// NavMeshSource area also marks what the collectors find on that object.

#include "engine/core/Behaviour.h"
#include "engine/nav/NavGeometry.h"
#include "engine/nav/NavGeometryCollectors.h"
#include "engine/nav/NavMeshData.h"
#include "engine/nav/NavMeshDataInstance.h"

#include <memory>

namespace engine {

template <typename T>
class Fields;

class NavMeshSurface : public Behaviour {
  public:
    NavGeometryKind useGeometry = NavGeometryKind::PhysicsColliders;
    int layerMask = -1;     // object layers whose geometry counts
    int defaultArea = 0;    // area of collected geometry on objects without a NavMeshSource
    bool useCache = false;  // keep bakes in the data folder's navigation cache

    static void Describe(Fields<NavMeshSurface>& f);

    // Gathers, bakes (or loads the cached bake) and replaces this surface's data. The new data is
    // added at once when the surface is enabled. False when the bake failed; the old data stays.
    bool BuildNavMesh();
    NavGeometry CollectGeometry() const;

    // Data assigned from a baked asset instead of a build.
    void SetData(std::shared_ptr<const NavMeshData> data);
    const std::shared_ptr<const NavMeshData>& Data() const { return _data; }
    NavMeshDataInstance Instance() const { return _instance; }

    void AddData();
    void RemoveData();

    void OnEnable() override { AddData(); }
    void OnDisable() override { RemoveData(); }

  private:
    std::shared_ptr<const NavMeshData> _data;
    NavMeshDataInstance _instance;
};

}  // namespace engine
