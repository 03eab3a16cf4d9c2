// VoxelObject: hits. Every hit runs as one routine: the destruction type's own step takes cells out of the
// grid (or releases fragments, see VoxelObjectFragments.cpp), then the hit raises the building's events and
// the last hit of a burst asks for the rebuilt mesh.

#include "game/voxel/VoxelObject.h"

#include "game/voxel/SharedSettings.h"
#include "game/voxel/VoxelStruct.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/core/math/Mathf.h"
#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Random.h"
#include "engine/data/Instantiate.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Primitives.h"

#include <algorithm>
#include <cmath>

namespace Shardwell {

using engine::Vector3;

namespace {

// Cells at least this far (squared) from a hit point are never the nearest: the search's starting value.
constexpr float kNearestLimitSqr = 999.0f;
// Half the side of the box that holds every cell closer than that, with room for rounding.
const float kNearestBoxHalf = std::sqrt(kNearestLimitSqr) + 1.0f;

constexpr int kDirections[6][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {-1, 0, 0}, {0, -1, 0}, {0, 0, -1}};

// The grid coordinate range [lo, hi] covering [from, to], clamped to 0 .. size - 1; empty when lo > hi.
void AxisRange(float from, float to, int size, int& lo, int& hi) {
    lo = from <= 0.0f ? 0 : (from >= float(size) ? size : int(std::floor(from)));
    hi = to < 0.0f ? -1 : (to >= float(size - 1) ? size - 1 : int(std::ceil(to)));
}

// The first cell of order, from next on, that is still filled; next moves past emptied ones.
int NextActive(const VoxelBlocks& blocks, const std::vector<int>& order, size_t& next) {
    while (next < order.size() && !blocks[order[next]].active) ++next;
    return next < order.size() ? order[next] : -1;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------
// The hit

void VoxelObject::AddDestruction(float strength, const Vector3& point, const Vector3& normal, float overrideMax) {
    if (destructible) ComputeCollision(strength, point, normal, overrideMax);
}

void VoxelObject::OnVoxelCollision(const engine::Collision& collision, float scale) {
    if (!destructible || collision.contacts.empty()) return;
    const engine::ContactPoint& contact = collision.contacts.front();
    ComputeCollision(collision.relativeVelocity.Magnitude() * scale, contact.point, contact.normal, -1.0f);
}

void VoxelObject::ComputeCollision(float strength, const Vector3& point, const Vector3& normal, float overrideMax) {
    if (debug)
        engine::Log::Info("Destruction entering with strength: {0}, point: ({1}, {2}, {3}), normal: ({4}, {5}, {6}), "
                          "overrideMax: {7}",
                          strength, point.x, point.y, point.z, normal.x, normal.y, normal.z, overrideMax);
    if (!(strength > destructionGS->minCollisionMag)) return;
    // Nothing to hit before the model is built, and no routine can run on an inactive building.
    if (!_data.IsValid() || !_meshChild || !GetGameObject().ActiveInHierarchy()) return;
    StartRoutine(HitRoutine(strength, point, normal, overrideMax));
}

engine::Routine VoxelObject::HitRoutine(float strength, Vector3 point, Vector3 normal, float overrideMax) {
    const int epoch = _resetEpoch;
    ++_destructionCount;
    const float reach = overrideMax != -1.0f ? overrideMax : destructionGS->maxVoxelDistance;
    bool gaveUp = false;

    switch (destructionType) {
    case DestructionType::PassiveVoxelRemoval:
    case DestructionType::ActiveVoxelRemoval:
        co_await RemoveVoxels(strength, point, normal, reach);
        break;
    case DestructionType::FragmentationRemoval:
        co_await BreakOffPieces(strength, point, normal, reach);
        break;
    case DestructionType::PreCalculatedFragments:
        if (destructionPFS->useJobFragmentation)
            co_await ReleaseSearchedFragments(strength, point, normal, reach, gaveUp);
        else
            ReleaseNearestFragments(strength, point, normal, reach);
        break;
    }

    if (!gaveUp && !FinishHit(point, strength, epoch)) co_return;
    // Only the hit that ends last in a burst rebuilds; the others' cells show in its mesh.
    if (_destructionCount == 1) {
        // A copy: collapse may record a new rebuild while this hit waits for the old one.
        engine::RoutineHandle previous = _recalculationI;
        if (previous.IsRunning()) co_await previous;
        _recalculationI = StartRoutine(MeshRoutine(false));
    }
    --_destructionCount;
}

bool VoxelObject::FinishHit(const Vector3& point, float strength, int epoch) {
    if (collapse) needsCollapsing = true;
    (*onDestruction)(point, strength);
    if (epoch != _resetEpoch) return false;
    // A building loaded without cells has nothing left to lose.
    _destructionPercentage =
        _initialVoxelCount > 0 ? 1.0f - float(GetVoxelCount()) / float(_initialVoxelCount) : 1.0f;
    (*onDestructionPercentage)(_destructionPercentage, this);
    if (epoch != _resetEpoch) return false;
    if (!_activeRb && destructionGS->physicsOnCollision) AddBuildingBody();
    return true;
}

void VoxelObject::ShowParticle(const Vector3& point, const Vector3& normal, const engine::Color& color) {
    engine::GameObject* effect =
        engine::Instantiate(particle, point, engine::Quaternion::FromToRotation(Vector3::up, normal));
    if (!effect) return;
    if (auto* system = effect->GetComponentInChildren<engine::ParticleSystem>(true)) system->main.startColor = color;
    engine::Destroy(effect, 1.0f);
}

// ---------------------------------------------------------------------------------------------------------
// Cells near a hit

template <typename F>
void VoxelObject::ForEachFilledNear(const Vector3& point, float maxDistance, F&& visit) const {
    if (!_data.IsValid() || !engine::IsFinite(point)) return;
    // Only cells in this box can be closer than the limit and within reach; z, y, x keeps flat order.
    const float half = std::isfinite(maxDistance) ? std::clamp(maxDistance + 1.0f, 0.0f, kNearestBoxHalf)
                                                  : kNearestBoxHalf;
    int x0, x1, y0, y1, z0, z1;
    AxisRange(point.x - half, point.x + half, _data.Size.x, x0, x1);
    AxisRange(point.y - half, point.y + half, _data.Size.y, y0, y1);
    AxisRange(point.z - half, point.z + half, _data.Size.z, z0, z1);
    for (int z = z0; z <= z1; ++z)
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                const int i = _data.To1D(x, y, z);
                if ((*_data.Blocks)[i].active) visit(i, (Vector3{float(x), float(y), float(z)} - point).SqrMagnitude());
            }
}

std::vector<int> VoxelObject::CellsByDistance(const Vector3& point, float maxDistance) const {
    std::vector<std::pair<float, int>> found;
    ForEachFilledNear(point, maxDistance, [&](int i, float d) {
        if (d < kNearestLimitSqr && !(maxDistance < std::sqrt(d))) found.emplace_back(d, i);
    });
    // Nearest first, the first in flat order among equals: what asking for the nearest, clearing it and
    // asking again would give, as long as cells are only cleared meanwhile.
    std::sort(found.begin(), found.end());
    std::vector<int> out;
    out.reserve(found.size());
    for (const auto& [d, i] : found) out.push_back(i);
    return out;
}

int VoxelObject::GetNearestVoxel(const Vector3& point, float maxDistance) const {
    int best = 0;
    float bestSqr = kNearestLimitSqr;
    ForEachFilledNear(point, maxDistance, [&](int i, float d) {
        if (d < bestSqr) {
            best = i;
            bestSqr = d;
        }
    });
    if (bestSqr == kNearestLimitSqr || maxDistance < std::sqrt(bestSqr)) return -1;
    return best;
}

int VoxelObject::GetRandomNeighboar(int voxel) const {
    if (!_data.IsValid() || voxel < 0 || voxel >= _data.CellCount()) return -1;
    const Int3 p = _data.To3D(voxel);
    const int first = engine::Random::Range(0, 6);
    for (int t = 0; t < 6; ++t) {
        const int* d = kDirections[(first + t) % 6];
        const int x = p.x + d[0], y = p.y + d[1], z = p.z + d[2];
        if (!_data.Contains(x, y, z)) continue;
        const int i = _data.To1D(x, y, z);
        if ((*_data.Blocks)[i].active) return i;
    }
    return -1;
}

// ---------------------------------------------------------------------------------------------------------
// Passive and active voxel removal: the cells nearest the hit are cleared; active removal drops each as a
// cube of debris.

engine::Routine VoxelObject::RemoveVoxels(float strength, Vector3 point, Vector3 normal, float reach) {
    const Vector3 local = _meshChild->GetTransform().InverseTransformPoint(point);
    engine::Color colour = engine::Color::magenta;
    const int count = engine::Mathf::FloorToInt(strength * destructionGS->collisionStrength);
    if (count > 0) {
        const std::vector<int> order = CellsByDistance(local, reach);
        size_t next = 0;
        for (int r = 0; r < count; ++r) {
            const int cell = NextActive(*_data.Blocks, order, next);
            if (cell < 0) break;
            colour = (*_data.Blocks)[cell].color;
            if (destructionType == DestructionType::ActiveVoxelRemoval) SpawnDebris(cell, normal);
            _data.Blocks->Clear(cell);
        }
    }
    if (delayRecalculation) co_await engine::NextFrame();
    // With nothing in reach the effect still shows, in the starting magenta.
    if (particle && count > 0) ShowParticle(point, normal, colour);
}

void VoxelObject::SpawnDebris(int cell, const Vector3& normal) {
    const Int3 p = _data.To3D(cell);
    const engine::Color colour = (*_data.Blocks)[cell].color;
    engine::GameObject* cube = engine::GameObject::Create(Name() + " Debris");
    cube->GetTransform().SetPosition(GridToScene(Vector3{float(p.x), float(p.y), float(p.z)}));
    cube->GetTransform().SetLocalScale(Vector3::one * objectScale);
    cube->AddComponent<engine::MeshFilter>()->SetMesh(engine::Primitives::New(engine::PrimitiveType::Cube, colour));
    cube->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(MaterialOrDefault());
    cube->AddComponent<engine::BoxCollider>();
    auto* body = cube->AddComponent<engine::Rigidbody>();
    body->SetMass(totalMass / float(std::max(1, _data.CellCount())));
    body->SetDrag(0.0f);
    body->SetAngularDrag(0.05f);
    body->SetInterpolation(interpolation);
    body->AddForce(normal * destructionGS->collisionForce, engine::ForceMode::Impulse);
    if (delayRecalculation) {
        // Hidden after the push: a body set aside keeps its velocity for when it is shown.
        cube->SetActive(false);
        _activateOnRecalculation.emplace_back(cube);
    }
}

// ---------------------------------------------------------------------------------------------------------
// Fragmentation removal: from the cells nearest the hit, runs of random neighbours break off as pieces.

engine::Routine VoxelObject::BreakOffPieces(float strength, Vector3 point, Vector3 normal, float reach) {
    const Vector3 local = _meshChild->GetTransform().InverseTransformPoint(point);
    const int count = engine::Mathf::FloorToInt(strength * destructionGS->collisionStrength);
    const std::vector<int> order = count > 0 ? CellsByDistance(local, reach) : std::vector<int>{};
    size_t next = 0;
    for (int j = 0; j < count;) {
        const int length = relativeSize
                               ? engine::Mathf::RoundToInt(strength * destructionFRS->relativeFragmentScale)
                               : engine::Random::Range(destructionFNRS->minFragmentSize,
                                                       destructionFNRS->maxFragmentSize);
        const int seed = NextActive(*_data.Blocks, order, next);
        if (seed < 0) break;
        std::vector<PlacedVoxel> cells;
        for (int k = 0, cell = seed; k < length; ++k) {
            if (k > 0 && (cell = GetRandomNeighboar(cell)) < 0) break;
            cells.push_back(Placed(cell));
            _data.Blocks->Clear(cell);
        }
        if (delayRecalculation) co_await engine::NextFrame();
        if (!cells.empty()) {
            j += static_cast<int>(cells.size());
            SpawnPiece(std::move(cells), normal);
        }
        j += 1;
    }
}

void VoxelObject::SpawnPiece(std::vector<PlacedVoxel> cells, const Vector3& normal) {
    const int count = static_cast<int>(cells.size());
    engine::GameObject* piece = engine::GameObject::Create(Name() + " Fragment");
    piece->GetTransform().SetPosition(GridToScene(GetMinV3(cells)));
    piece->GetTransform().SetLocalScale(Vector3::one * objectScale);
    piece->AddComponent<VoxelStruct>()->BuildObject(std::move(cells), MaterialOrDefault(), allocator,
                                                    delayRecalculation, isResetable ? this : nullptr);
    if (piece->IsDestroyRequested()) return;  // it came out empty
    SetLooseLayer(*piece);
    auto* body = piece->AddComponent<engine::Rigidbody>();
    body->SetMass(totalMass / float(std::max(1, _data.CellCount())) * float(count));
    body->SetDrag(drag);
    body->SetAngularDrag(angularDrag);
    body->SetInterpolation(interpolation);
    body->AddForce(normal * destructionGS->collisionForce, engine::ForceMode::Impulse);
    if (delayRecalculation) _activateOnRecalculation.emplace_back(piece);
}

void VoxelObject::RemoveBrokenPieces() {
    for (VoxelStruct* piece : engine::FindObjectsOfType<VoxelStruct>(true))
        if (piece->voxOrigin.Get() == this) engine::Destroy(&piece->GetTransform().Root().GetGameObject());
}

}  // namespace Shardwell
