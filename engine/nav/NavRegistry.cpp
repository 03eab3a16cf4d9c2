/*
 * Teaches the component registry to create agents and surfaces by name, to load baked meshes
 * through a callback, and to translate the spelled values of two enums.
 */
#include "engine/nav/NavRegistry.h"

#include "engine/data/ComponentRegistry.h"
#include "engine/data/ContentError.h"
#include "engine/data/ContentLibrary.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshData.h"
#include "engine/nav/NavMeshSurface.h"

namespace engine {

void RegisterNavComponents(ComponentRegistry& r) {
    r.Add<NavMeshAgent>("NavMeshAgent");
    r.Add<NavMeshSurface>("NavMeshSurface");

    // Baked navigation shipped with the content (".navmesh", written by razor_navbake).
    r.AddAssetKind<NavMeshData>("NavMeshData", [](const AssetSource& source) {
        std::string text = source.library.ReadText(source.path);
        // The string serves only as a byte container; copying by iterator range keeps zero bytes
        // that a C-string copy would stop at.
        std::vector<uint8_t> bytes(text.begin(), text.end());
        std::string error;
        std::shared_ptr<NavMeshData> data = NavMeshData::FromBytes(bytes, source.path, error);
        // A null result becomes an exception carrying the message from FromBytes, so the loader
        // never returns null.
        if (!data) throw ContentError(error);
        return data;
    });

    using A = ObstacleAvoidance;
    r.AddEnum<ObstacleAvoidance>(
        {{"None", A::None}, {"Low", A::Low}, {"Medium", A::Medium}, {"Good", A::Good}, {"High", A::High}});
    using G = NavGeometryKind;
    r.AddEnum<NavGeometryKind>({{"PhysicsColliders", G::PhysicsColliders}, {"RenderMeshes", G::RenderMeshes}});
}

}  // namespace engine
