/*
 * Builds a flat fan mesh every frame to show how far an enemy can see. Init must run first: it
 * prepares the materials, the renderer, the mesh and the fixed list of ray angles. LateUpdate then
 * casts one ray per angle and redraws the fan from the distances, while the material and rotation
 * lock can be switched separately.
 */
#include "game/Scripts/Entities/VisionCone.h"

#include "engine/core/World.h"
#include "engine/core/math/Mathf.h"
#include "engine/data/Fields.h"
#include "engine/physics/Physics.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderFieldCodecs.h"

#include <cmath>

using engine::Vector3;

namespace {

constexpr float kDegToRad = 0.017453292f;

// Cones lie flat at one height, so two that overlap would fight over the depth of the same plane: each
// blends over the floor without writing depth.
std::shared_ptr<engine::Material> FloorOverlay(const std::shared_ptr<engine::Material>& look) {
    // The change is made on a copy so that other users of the same material keep their depth
    // writing. A missing material stays missing.
    if (!look) return nullptr;
    auto copy = std::make_shared<engine::Material>(*look);
    copy->SetShaderPassEnabled("DepthOnly", false);
    copy->SetInt("_ZWrite", 0);
    return copy;
}

}  // namespace

void VisionCone::Describe(engine::Fields<VisionCone>& f) {
    f.Field("patrolMaterial", &VisionCone::patrolMaterial);
    f.Field("chaseMaterial", &VisionCone::chaseMaterial);
    f.Field("obstructingLayer", &VisionCone::obstructingLayer);
    f.Field("coneResolution", &VisionCone::coneResolution, 120);
}

// Three rays over 2 radians give a step of 1 and the angles -1, 0 and 1. A count of zero or less
// gives an empty list.
std::vector<float> VisionCone::RayAngles(int count, float angleRadians) {
    std::vector<float> angles;
    if (count <= 0) return angles;
    angles.reserve(static_cast<size_t>(count));
    // One ray alone looks straight ahead; otherwise the first and last lie on the cone's edges.
    float step = count > 1 ? angleRadians / static_cast<float>(count - 1) : 0.0f;
    float first = count > 1 ? -angleRadians * 0.5f : 0.0f;
    for (int k = 0; k < count; ++k) angles.push_back(first + step * static_cast<float>(k));
    return angles;
}

void VisionCone::Init(float range, float angle) {
    _range = range;
    // From here on the two fields hold this cone's own copies, so SetChaseMaterial swaps between
    // overlays and not the materials that were configured.
    patrolMaterial = FloorOverlay(patrolMaterial);
    chaseMaterial = FloorOverlay(chaseMaterial);
    engine::GameObject& self = GetGameObject();
    _mr = self.GetComponent<engine::MeshRenderer>();
    if (!_mr) _mr = self.AddComponent<engine::MeshRenderer>();
    if (patrolMaterial) _mr->SetSharedMaterial(patrolMaterial);
    auto* filter = self.GetComponent<engine::MeshFilter>();
    if (!filter) filter = self.AddComponent<engine::MeshFilter>();
    _coneMesh = std::make_shared<engine::Mesh>();
    _coneMesh->SetName("Vision Cone");
    filter->SetMesh(_coneMesh);
    _angle = angle * kDegToRad;
    // Two rays are the fewest that enclose an area, and they make a single triangle.
    if (coneResolution < 2) coneResolution = 2;
    _angles = RayAngles(coneResolution, _angle);
}

void VisionCone::SetChaseMaterial(bool isChasing) {
    // StationaryEnemy asks for the chase look in every frame of an attack, so a repeated request
    // must cost nothing.
    if (isChasing == _isChasing) return;
    _isChasing = isChasing;
    if (engine::MeshRenderer* mr = _mr.Get()) mr->SetSharedMaterial(isChasing ? chaseMaterial : patrolMaterial);
}

void VisionCone::ToggleRotationLock(bool lockRotation) {
    if (lockRotation) {
        bool running = _lockRotation;
        _lockRotation = true;
        // Locking again while locked starts no second routine and keeps the rotation first held.
        if (!running) StartRoutine(HoldRotation());
        return;
    }
    _lockRotation = false;
    GetTransform().SetLocalRotation(engine::Quaternion::identity);
}

// Remembers the world rotation at the start and writes it back each frame, which cancels the
// parent's turning. It ends by itself once it finds the lock off.
engine::Routine VisionCone::HoldRotation() {
    engine::Quaternion held = GetTransform().Rotation();
    while (_lockRotation) {
        GetTransform().SetRotation(held);
        co_await engine::NextFrame();
    }
}

void VisionCone::LateUpdate() {
    if (!_coneMesh || _angles.empty()) return;
    engine::Transform& t = GetTransform();
    Vector3 forward = t.Forward(), right = t.Right();
    size_t n = _angles.size();
    _directions.resize(n);
    // Rays are cast in world space, with negative angles to the left of forward and positive ones
    // to the right.
    for (size_t k = 0; k < n; ++k) _directions[k] = forward * std::cos(_angles[k]) + right * std::sin(_angles[k]);
    // Filled with the full range first, so a ray whose entry the query leaves alone is drawn at
    // full length.
    _distances.assign(n, _range);
    engine::Physics::Get().RaycastDistances(t.Position(), _directions, _range, obstructingLayer,
                                            engine::QueryTriggerInteraction::Ignore, _distances);

    std::vector<Vector3> vertices;
    vertices.reserve(n + 1);
    vertices.push_back(Vector3::zero);
    // The same fan in local space, with z as forward: a hit at 30 degrees and distance 4 lies at x
    // 2, z 3.46. World distances are used as local units, so the drawing fits the rays only at a
    // scale of one.
    for (size_t k = 0; k < n; ++k)
        vertices.push_back({std::sin(_angles[k]) * _distances[k], 0.0f, std::cos(_angles[k]) * _distances[k]});
    std::vector<int> triangles;
    triangles.reserve(3 * (n - 1));
    // Vertex 0 is the tip, so ray k is vertex k + 1. Three rays make the triangles 0 1 2 and 0 2
    // 3.
    for (int k = 0; k + 1 < static_cast<int>(n); ++k) {
        triangles.push_back(0);
        triangles.push_back(k + 1);
        triangles.push_back(k + 2);
    }
    _coneMesh->Clear();
    _coneMesh->SetVertices(std::move(vertices));
    _coneMesh->SetTriangles(triangles);
}
