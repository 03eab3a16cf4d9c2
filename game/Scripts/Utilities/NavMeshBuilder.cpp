/*
 * Has the NavMeshSurface on its own object build at Start; a missing surface or a failed build is
 * logged and nothing is thrown from here.
 */
#include "game/Scripts/Utilities/NavMeshBuilder.h"

#include "engine/core/Log.h"
#include "engine/data/Fields.h"
#include "engine/nav/NavMeshSurface.h"

void NavMeshBuilder::Describe(engine::Fields<NavMeshBuilder>&) {}

void NavMeshBuilder::Start() {
    engine::NavMeshSurface* surface = GetComponent<engine::NavMeshSurface>();
    if (!surface) {
        engine::Log::Error("NavMeshBuilder on '{}': the object has no NavMeshSurface to build", GetGameObject().Name());
        return;
    }
    // The result is checked because walkers depend on this mesh.
    if (!surface->BuildNavMesh())
        engine::Log::Error("NavMeshBuilder on '{}': the navigation mesh did not build", GetGameObject().Name());
}
