#include "engine/nav/NavRegistry.h"

#include "engine/data/ComponentRegistry.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"

namespace engine {

void RegisterNavComponents(ComponentRegistry& r) {
    r.Add<NavMeshAgent>("NavMeshAgent");
    r.Add<NavMeshSurface>("NavMeshSurface");

    using A = ObstacleAvoidance;
    r.AddEnum<ObstacleAvoidance>(
        {{"None", A::None}, {"Low", A::Low}, {"Medium", A::Medium}, {"Good", A::Good}, {"High", A::High}});
    using G = NavGeometryKind;
    r.AddEnum<NavGeometryKind>({{"PhysicsColliders", G::PhysicsColliders}, {"RenderMeshes", G::RenderMeshes}});
}

}  // namespace engine
