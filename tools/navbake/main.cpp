// razor_navbake: bakes a level template's navigation mesh into a ".navmesh" content file, the mesh the
// level's NavMeshUpdateOnEnable adds at run time instead of building one at load.
//
//   razor_navbake <content folder> <level template> <output.navmesh>
//
// The level is laid out as the game lays it out, and its geometry gathered the way the NavMeshSurface
// on the level's root says (its geometry kind, layers and area), with the game's build settings. The
// template path is a content path ("templates/levels/Combo 5.json").

#include "engine/EngineRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/ContentError.h"
#include "engine/data/ContentLibrary.h"
#include "engine/data/Instantiate.h"
#include "engine/nav/NavMeshBaker.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/Navigation.h"
#include "engine/physics/Physics.h"
#include "game/Registry.h"
#include "game/foundation/GameLayers.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: razor_navbake <content folder> <level template> <output.navmesh>\n");
        return 2;
    }
    Vantora::GameLayers::Install();
    engine::ComponentRegistry registry;
    engine::RegisterEngineComponents(registry);
    RegisterGameComponents(registry);
    engine::ComponentRegistry::Install(&registry);
    int status = 0;
    try {
        engine::ContentLibrary library(registry, argv[1]);
        engine::World world;
        world.AddSubsystem<engine::Physics>();
        engine::GameObject* level = engine::Instantiate(library.LoadTemplate(argv[2]));
        engine::NavMeshSurface* surface = level ? level->GetComponent<engine::NavMeshSurface>() : nullptr;
        if (!surface) {
            std::fprintf(stderr, "%s: the level's root has no NavMeshSurface saying what to gather\n", argv[2]);
            status = 1;
        } else {
            auto data = engine::NavMeshBaker::Bake(surface->CollectGeometry(),
                                                   engine::Navigation::Current().BuildSettings());
            std::string error;
            if (!data || data->Empty()) {
                std::fprintf(stderr, "%s: nothing walkable was baked\n", argv[2]);
                status = 1;
            } else if (!data->Save(argv[3], error)) {
                std::fprintf(stderr, "%s\n", error.c_str());
                status = 1;
            } else {
                std::printf("%s: %d polygons in %zu tiles\n", argv[3], data->PolygonCount(), data->Tiles().size());
            }
        }
    } catch (const engine::ContentError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        status = 1;
    }
    engine::ComponentRegistry::Install(nullptr);
    return status;
}
