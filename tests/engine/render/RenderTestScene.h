#pragma once
// The render test scene: lit primitives on a ground plane in sunlight with soft shadows, a
// see-through pane, a run-time mesh coloured per vertex, a line on the ground and a particle
// fountain, under the sky gradient, seen by a portrait camera. Tests check its pixels; the benchmark
// times it.

#include "engine/core/GameObject.h"
#include "engine/core/math/Vector3.h"

namespace test {

struct RenderTestScene {
    engine::GameObject* camera = nullptr;
    engine::GameObject* sun = nullptr;
    engine::GameObject* ground = nullptr;
    engine::GameObject* cube = nullptr;     // red, casts the shadow checked on the ground
    engine::GameObject* sphere = nullptr;   // blue
    engine::GameObject* capsule = nullptr;  // yellow
    engine::GameObject* cylinder = nullptr;
    engine::GameObject* pane = nullptr;     // transparent, in front of the sphere
    engine::GameObject* panel = nullptr;    // vertex colours: red, green, blue, yellow corners
    engine::GameObject* line = nullptr;     // magenta
    engine::GameObject* fountain = nullptr; // orange particles

    // Corners of the vertex-coloured panel in world space, in the order of their colours above.
    engine::Vector3 panelCorners[4];
    engine::Vector3 lineMiddle;

    // Builds the scene in the active scene of the current World and runs the fountain for a while
    // so particles are in the air.
    static RenderTestScene Build();
};

}  // namespace test
