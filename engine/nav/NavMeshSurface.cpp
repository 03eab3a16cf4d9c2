/*
 * Walks the object tree into one geometry list, turns that into mesh data and hands the result to
 * the current Navigation. Builds and direct assignment both end in SetData, which swaps old data
 * for new. AddData and RemoveData test _instance first, so repeating either one does nothing.
 */
#include "engine/nav/NavMeshSurface.h"

#include "engine/core/Log.h"
#include "engine/data/Fields.h"
#include "engine/nav/NavMeshBaker.h"
#include "engine/nav/NavMeshCache.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/nav/Navigation.h"

namespace engine {

void NavMeshSurface::Describe(Fields<NavMeshSurface>& f) {
    f.Field("useGeometry", &NavMeshSurface::useGeometry, NavGeometryKind::PhysicsColliders);
    f.Field("layerMask", &NavMeshSurface::layerMask, -1);
    f.Field("defaultArea", &NavMeshSurface::defaultArea, 0);
    f.Field("useCache", &NavMeshSurface::useCache, false);
}

namespace {

void Gather(const GameObject& object, const NavMeshSurface& surface, NavGeometry& out) {
    // An inactive object cuts off its whole subtree, while a layer mismatch below skips only the
    // object's own geometry.
    if (!object.ActiveInHierarchy()) return;
    // Layer 3 tests bit 8; the default mask of -1 has every bit set.
    if (surface.layerMask & (1 << object.Layer())) {
        int area = surface.defaultArea;
        // With several sources on one object, the last one's area goes to the collectors.
        for (NavMeshSource* source : object.GetComponents<NavMeshSource>()) {
            source->CollectGeometry(out);
            area = source->area;
        }
        NavGeometryCollectors::Collect(surface.useGeometry, object, area, out);
    }
    for (Transform* child : object.GetTransform().Children()) Gather(child->GetGameObject(), surface, out);
}

}  // namespace

NavGeometry NavMeshSurface::CollectGeometry() const {
    NavGeometry geometry;
    Gather(GetGameObject(), *this, geometry);
    return geometry;
}

bool NavMeshSurface::BuildNavMesh() {
    NavGeometry geometry = CollectGeometry();
    const NavBuildSettings& settings = Navigation::Current().BuildSettings();
    std::shared_ptr<NavMeshData> data =
        useCache ? NavMeshCache::LoadOrBake(geometry, settings, NavMeshCache::DefaultFolder())
                 : NavMeshBaker::Bake(geometry, settings);
    if (!data) {
        Log::Error("NavMeshSurface on '{}': the navigation build failed", Name());
        return false;
    }
    // Empty data still replaces the old data and counts as success.
    if (data->Empty()) Log::Warning("NavMeshSurface on '{}': nothing walkable under the object", Name());
    SetData(std::move(data));
    return true;
}

void NavMeshSurface::SetData(std::shared_ptr<const NavMeshData> data) {
    // Clears _instance first; were it still valid, AddData would return early and the new data
    // would never be added.
    RemoveData();
    _data = std::move(data);
    if (IsActiveAndEnabled()) AddData();
}

void NavMeshSurface::AddData() {
    if (_instance.Valid() || !_data) return;
    _instance = Navigation::Current().AddData(_data);
}

void NavMeshSurface::RemoveData() {
    if (!_instance.Valid()) return;
    // Find, not Current, so that removal never creates a Navigation.
    if (Navigation* nav = Navigation::Find()) nav->RemoveData(_instance);
    _instance = {};
}

}  // namespace engine
