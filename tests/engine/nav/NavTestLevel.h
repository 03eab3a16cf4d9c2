#pragma once
// Small levels for navigation tests: a surface object with box geometry under it.

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/nav/NavMeshSurface.h"

#include <string>

namespace test {

// A box child of `level`, its geometry lent to the level's surface.
inline engine::GameObject* AddBlock(engine::GameObject* level, const std::string& name,
                                    const engine::Vector3& center, const engine::Vector3& size,
                                    int area = engine::NavMesh::kWalkableArea) {
    engine::GameObject* block = engine::GameObject::Create(name, &level->GetTransform());
    block->GetTransform().SetPosition(center);
    auto* source = block->AddComponent<engine::NavMeshSource>();
    source->area = area;
    source->AddBox(engine::Vector3::zero, size);
    return block;
}

// A level object with a floor of sizeX by sizeZ metres, top face at y = 0, centred on `center`.
inline engine::GameObject* MakeFloorLevel(float sizeX, float sizeZ,
                                          const engine::Vector3& center = engine::Vector3::zero) {
    engine::GameObject* level = engine::GameObject::Create("Level");
    level->AddComponent<engine::NavMeshSurface>();
    AddBlock(level, "Floor", center + engine::Vector3{0.0f, -0.5f, 0.0f}, {sizeX, 1.0f, sizeZ});
    return level;
}

inline engine::NavMeshSurface& SurfaceOf(engine::GameObject* level) {
    return *level->GetComponent<engine::NavMeshSurface>();
}

}  // namespace test
