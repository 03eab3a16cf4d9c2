// libFuzzer target: the baked navigation reader, and what the runtime does with whatever it accepts.
// Whatever the bytes, reading must end in data or an error naming the file, never a crash; data the
// reader accepts is added to the navigation, sampled and walked on by an agent, and removed again.

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshData.h"
#include "engine/nav/NavMeshHit.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetConsoleEnabled(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> bytes(data, data + size);
    std::string error;
    auto nav = engine::NavMeshData::FromBytes(bytes, "fuzz.navmesh", error);
    if (!nav) {
        if (error.rfind("fuzz.navmesh: ", 0) != 0) {
            std::fprintf(stderr, "error without the file name: %s\n", error.c_str());
            std::abort();
        }
        return 0;
    }
    engine::World world;
    engine::NavMeshDataInstance added = engine::NavMesh::AddNavMeshData(nav);
    if (!added.Valid()) return 0;
    engine::Vector3 middle = nav->GetBounds().center;
    engine::NavMeshHit hit;
    if (engine::NavMesh::SamplePosition(middle, hit, 50.0f, engine::NavMesh::AllAreas)) {
        engine::GameObject* walker = engine::GameObject::Create("Walker");
        walker->GetTransform().SetPosition(hit.position);
        auto* agent = walker->AddComponent<engine::NavMeshAgent>();
        world.Step(1.0f / 30.0f);
        agent->SetDestination(nav->GetBounds().Min());
        for (int i = 0; i < 20; ++i) world.Step(1.0f / 30.0f);
    }
    engine::NavMesh::RemoveNavMeshData(added);
    return 0;
}
