#include "game/voxel/VoxelObject.h"

#include "game/voxel/CollisionChunks.h"
#include "game/voxel/FragmentBuilder.h"
#include "game/voxel/FragmentCarver.h"
#include "game/voxel/FragmentFile.h"
#include "game/voxel/MeshBuilder.h"
#include "game/voxel/MeshBuilderParallel.h"
#include "game/voxel/MeshBuilderSafe.h"
#include "game/voxel/RuntimeMesh.h"
#include "game/voxel/SharedSettings.h"
#include "game/voxel/VoxToVoxelData.h"
#include "game/voxel/VoxelCollider.h"
#include "game/voxel/VoxelFragment.h"
#include "game/voxel/VoxelStruct.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/core/math/Mathf.h"
#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Random.h"
#include "engine/data/CloneMap.h"
#include "engine/data/Fields.h"
#include "engine/data/Instantiate.h"
#include "engine/data/StreamingAssets.h"
#include "engine/data/VoxFile.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Primitives.h"
#include "engine/render/Shader.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Shardwell {

using engine::Vector3;

namespace {

// Cells at least this far (squared) from a hit point are never the nearest: the search's starting value.
constexpr float kNearestLimitSqr = 999.0f;
// Half the side of the box that holds every cell closer than that, with room for rounding.
const float kNearestBoxHalf = std::sqrt(kNearestLimitSqr) + 1.0f;
// A hit whose fragment search is taken waits this many frames for it before giving up.
constexpr int kSearchWaitFrames = 10;

// Edge of the building collider's chunks, in cells: small enough that a hit rebuilds little, large enough
// that a wall is not cut into slivers.
constexpr int kColliderChunk = 16;

constexpr int kDirections[6][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {-1, 0, 0}, {0, -1, 0}, {0, 0, -1}};

std::function<bool()>& SoundPoolCheck() {
    static std::function<bool()> check;
    return check;
}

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

// One mesh routine's builder: the routine owns it; the object tracks it to release it at teardown.
struct VoxelObject::MeshRun {
    std::unique_ptr<MeshBuilder> normal;
    std::unique_ptr<MeshBuilderParallel> fast;
    std::unique_ptr<MeshBuilderSafe> safe;
    bool cancelled = false;  // released by ForceJobDispose or QuitRecalculation: the routine just ends

    void Start(GenerationType type, const VoxelData& data, const std::array<int, 4>& sizes,
               engine::Allocator allocator, bool parallel) {
        switch (type) {
        case GenerationType::Safe:
            safe = std::make_unique<MeshBuilderSafe>();
            safe->StartMeshDrawing(data, allocator);
            break;
        case GenerationType::Normal:
            normal = std::make_unique<MeshBuilder>();
            normal->StartMeshDrawing(data, sizes, allocator, parallel);
            break;
        case GenerationType::Fast:
            fast = std::make_unique<MeshBuilderParallel>();
            fast->StartMeshDrawing(data, sizes, allocator, parallel);
            break;
        }
    }
    bool IsCompleted() const {
        if (safe) return safe->IsCompleted();
        if (normal) return normal->IsCompleted();
        return !fast || fast->IsCompleted();
    }
    std::optional<VoxelMeshData> Take(bool use32BitInt) {
        if (safe) return safe->GetVoxelObject(use32BitInt);
        if (normal) return normal->GetVoxelObject(use32BitInt);
        if (fast) return fast->GetVoxelObject(use32BitInt);
        return std::nullopt;
    }
    void Dispose() {
        if (safe) safe->Dispose();
        if (normal) normal->Dispose();
        if (fast) fast->Dispose();
    }
};

VoxelObject::VoxelObject()
    : destructionGS(std::make_shared<DestructionGeneralSettings>()),
      destructionSS(std::make_shared<DestructionSoundSettings>()),
      destructionFNRS(std::make_shared<DestructionFragmentNRSettings>()),
      destructionFRS(std::make_shared<DestructionFragmentRSettings>()),
      destructionPFS(std::make_shared<DestructionPreFragmentSettings>()),
      onDestruction(std::make_shared<DestructionEvent>()),
      onFullyDestructed(std::make_shared<FullyDestructedEvent>()),
      onDestructionPercentage(std::make_shared<PercentageEvent>()) {}

VoxelObject::~VoxelObject() { ForceJobDispose(); }

void VoxelObject::Describe(engine::Fields<VoxelObject>& f) {
    using V = VoxelObject;
    f.Field("path", &V::path);
    f.Field("exportMesh", &V::exportMesh, false);
    f.Field("startWithPhysics", &V::startWithPhysics, false);
    f.Field("createCollider", &V::createCollider, true);
    f.Field("useConvexCollider", &V::useConvexCollider, false);
    f.Field("addVoxelCollider", &V::addVoxelCollider, false);
    f.Field("collisionScale", &V::collisionScale, 1.0f);
    f.Field("buildEntire", &V::buildEntire, true);
    f.Field("buildModel", &V::buildModel, 0);
    f.Field("objectScale", &V::objectScale, 1.0f);
    f.Field("pivotType", &V::pivotType, PivotType::Standard);
    f.Field("loadingTime", &V::loadingTime, 1);
    f.Field("delayRecalculation", &V::delayRecalculation, true);
    f.Field("isResetable", &V::isResetable, false);
    f.Field("use32BitInt", &V::use32BitInt, false);
    f.Field("generationType", &V::generationType, GenerationType::Safe);
    f.Field("scheduleParallel", &V::scheduleParallel, false);
    f.Field("allocator", &V::allocator, engine::Allocator::Persistent);
    f.Field("collapse", &V::collapse, false);
    f.Field("physicsOnCollapse", &V::physicsOnCollapse, false);
    f.Field("collapsePhysicsLimit", &V::collapsePhysicsLimit, 0);
    f.Field("totalMass", &V::totalMass, 10.0f);
    f.Field("drag", &V::drag, 0.0f);
    f.Field("angularDrag", &V::angularDrag, 0.05f);
    f.Field("constraints", &V::constraints, engine::RigidbodyConstraints::None);
    f.Field("interpolation", &V::interpolation, engine::RigidbodyInterpolation::Interpolate);
    f.Field("collisionMode", &V::collisionMode, engine::CollisionDetectionMode::Discrete);
    f.Field("destructible", &V::destructible, false);
    f.Field("destructionType", &V::destructionType, DestructionType::PreCalculatedFragments);
    f.Field("relativeSize", &V::relativeSize, false);
    f.Field("particle", &V::particle);
    // No defaults here: a shared default would hand every building the same records.
    f.Field("destructionGS", &V::destructionGS);
    f.Field("destructionSS", &V::destructionSS);
    f.Field("destructionFNRS", &V::destructionFNRS);
    f.Field("destructionFRS", &V::destructionFRS);
    f.Field("destructionPFS", &V::destructionPFS);
    f.Field("debug", &V::debug, false);
    f.Field("destroyWhenFullyDestroyed", &V::destroyWhenFullyDestroyed, true);
    f.Field("notBuildOnStart", &V::notBuildOnStart, false);
    f.Method("ResetModel", &V::ResetModel);
}

std::shared_ptr<engine::Material> VoxelObject::DefaultMaterial() {
    static const std::shared_ptr<engine::Material> material =
        std::make_shared<engine::Material>(engine::Shader::VertexColor(), "Voxel");
    return material;
}

void VoxelObject::SetSoundPoolCheck(std::function<bool()> check) { SoundPoolCheck() = std::move(check); }

std::shared_ptr<engine::Material> VoxelObject::MaterialOrDefault() const {
    return material ? material : DefaultMaterial();
}

engine::MeshFilter* VoxelObject::MeshFiler() const { return _meshFiler.Get(); }

int VoxelObject::PendingMeshBuilds() const { return static_cast<int>(_meshRuns.size()); }

// ---------------------------------------------------------------------------------------------------------
// Loading and building

void VoxelObject::Start() {
    if (!notBuildOnStart) Load();
}

void VoxelObject::OnDestroy() { ForceJobDispose(); }

void VoxelObject::OnApplicationQuit() { ForceJobDispose(); }

void VoxelObject::Load() {
    _destructionCount = 0;
    if (!engine::StreamingAssets::IsInitialised()) engine::StreamingAssets::Initialise();
    if (!engine::StreamingAssets::Exists(path)) {
        engine::Log::Warning("File with path {} not found! (voxel object '{}', in the streaming assets)", path,
                             Name());
        return;
    }
    if (debug) engine::Log::Info("Reading Model...");
    auto bytes = engine::StreamingAssets::ReadBytes(path);
    if (!bytes) return;  // the reader said why
    std::string error;
    auto file = engine::VoxFile::Parse(*bytes, path, error);
    if (!file) {
        engine::Log::Error("Voxel object '{}': {}", Name(), error);
        return;
    }
    DrawVoxelFile(*file);
}

void VoxelObject::DrawVoxelFile(const engine::VoxFile& file) {
    const int models = static_cast<int>(file.models.size());
    const Vector3 scale = Vector3::one * objectScale;
    if (!buildEntire) {
        if (buildModel < 0 || buildModel >= models) return;
        CreateMeshChild(buildModel);
        GetTransform().SetLocalScale(scale);
        BuildModel(file, buildModel);
        return;
    }
    for (int i = 0; i < models; ++i) {
        if (debug) engine::Log::Info("Drawing Model {}...", i);
        if (i == 0) {
            CreateMeshChild(0);
            GetTransform().SetLocalScale(scale);
            if (!BuildModel(file, 0)) return;
            continue;
        }
        engine::Transform& me = GetTransform();
        engine::GameObject* extra = engine::GameObject::Create(Name() + " " + std::to_string(i + 1), me.Parent());
        extra->GetTransform().SetPositionAndRotation(me.Position(), me.Rotation());
        extra->GetTransform().SetLocalScale(scale);
        VoxelObject* model = extra->AddComponent<VoxelObject>();
        model->CopySettingsFrom(*this);
        model->CreateMeshChild(i);
        if (!model->BuildModel(file, i)) return;
    }
}

void VoxelObject::CopySettingsFrom(const VoxelObject& other) {
    // Every described setting, the records and template shared by pointer.
    engine::FieldsOf<VoxelObject>().Copy(other, *this, engine::CloneMap{});
    // These keep their construction defaults on an extra model.
    createCollider = true;
    buildEntire = true;
    buildModel = 0;
    scheduleParallel = false;
    allocator = engine::Allocator::Persistent;
    notBuildOnStart = true;
    material = other.material;
    onDestruction = other.onDestruction;
    onFullyDestructed = other.onFullyDestructed;
    onDestructionPercentage = other.onDestructionPercentage;
    _destructionCount = other._destructionCount;
}

engine::GameObject* VoxelObject::CreateMeshChild(int modelIndex) {
    engine::GameObject* child =
        engine::GameObject::Create("VoxelModel " + std::to_string(modelIndex), &GetTransform());
    engine::Transform& t = child->GetTransform();
    t.SetLocalPosition({-0.5f, 0.5f, 0.5f});
    t.SetLocalRotation(engine::Quaternion::Euler(-90.0f, 0.0f, 0.0f));
    t.SetLocalScale(Vector3::one);
    _meshFiler = child->AddComponent<engine::MeshFilter>();
    auto* renderer = child->AddComponent<engine::MeshRenderer>();
    renderer->SetSharedMaterial(MaterialOrDefault());
    renderer->shadowCasting = engine::ShadowCasting::TwoSided;
    _meshChild = child;
    return child;
}

bool VoxelObject::BuildModel(const engine::VoxFile& file, int modelIndex) {
    if (modelIndex < 0 || modelIndex >= static_cast<int>(file.models.size()) || !_meshChild) return false;
    _activateOnRecalculation.clear();
    const Vector3 size = VoxToVoxelData::ModelSize(file.models[static_cast<size_t>(modelIndex)]);
    _length = Int3{engine::Mathf::RoundToInt(size.x), engine::Mathf::RoundToInt(size.y),
                   engine::Mathf::RoundToInt(size.z)};
    // The reader bounds each side to 256, so 12 N stays well inside an int.
    const int n = _length.x * _length.y * _length.z;
    _arrayLength = {12 * n, 6 * n, 12 * n, 12 * n};
    if (debug) engine::Log::Info("Read Model Dimensions: {0}/{1}/{2}", _length.x, _length.y, _length.z);

    auto grid = VoxToVoxelData::GenerateVoxelData(file, modelIndex);
    if (!grid) return false;  // the conversion logged why
    _data = *grid;
    if (isResetable) _dataCopy = _data.DeepCopy();
    _initialVoxelCount = _data.Blocks->ActiveCount();

    if (destructible && !destructionSS->collisionClip.empty() && !(SoundPoolCheck() && SoundPoolCheck()())) {
        destructionSS->collisionClip.clear();
        engine::Log::Warning("You are using collision clips, but there is no Sound Manager in the scene!");
    }
    if (destructionType == DestructionType::PreCalculatedFragments && destructible)
        PrecalculateFragments(modelIndex);

    if (debug) engine::Log::Info("Creating Mesh...");
    engine::GameObject& child = *_meshChild;
    if (createCollider || startWithPhysics) {
        auto* collider = child.AddComponent<engine::MeshCollider>();
        collider->SetConvex(useConvexCollider);
        _meshCollider = collider;
        _colliderChunks.reset();
    }
    if (addVoxelCollider) child.AddComponent<VoxelCollider>()->collisionScale = collisionScale;
    _activeRb = false;
    if (startWithPhysics) AddBuildingBody();
    // The first build of every model uses the Safe mesher, whatever generationType says.
    StartRoutine(MeshRoutine(true));
    return true;
}

void VoxelObject::AddBuildingBody() {
    engine::GameObject* child = _meshChild.Get();
    if (!child) return;
    if (auto* collider = _meshCollider.Get()) collider->SetConvex(true);
    auto* body = child->AddComponent<engine::Rigidbody>();
    body->SetMass(totalMass);
    body->SetDrag(drag);
    body->SetAngularDrag(angularDrag);
    body->SetConstraints(constraints);
    body->SetInterpolation(interpolation);
    body->SetDetectionMode(collisionMode);
    _activeRb = true;
}

engine::Routine VoxelObject::MeshRoutine(bool forceSafe) {
    const GenerationType type = forceSafe ? GenerationType::Safe : generationType;
    const int epoch = _resetEpoch;
    auto run = std::make_shared<MeshRun>();
    _meshRuns.push_back(run);
    run->Start(type, _data, _arrayLength, allocator, scheduleParallel);
    for (int k = 0; k < loadingTime && !run->IsCompleted() && !run->cancelled; ++k) co_await engine::NextFrame();
    if (run->cancelled) co_return;

    std::optional<VoxelMeshData> mesh = run->Take(use32BitInt);
    run->Dispose();
    std::erase(_meshRuns, run);
    _lastBuildType = type;
    if (!mesh) co_return;  // the builder logged the error; the old mesh stays

    if (mesh->IsEmpty()) {
        (*onFullyDestructed)();
        if (epoch != _resetEpoch) co_return;  // a listener reset the building
        ForceJobDispose();
        ShowQueued();
        if (destroyWhenFullyDestroyed) {
            engine::Destroy(&GetGameObject());
        } else {
            destructible = false;
            ClearMesh();
        }
        co_return;
    }

    auto shown = RuntimeMesh::ToMesh(*mesh, "VoxelModel");
    if (auto* filter = _meshFiler.Get()) filter->SetMesh(shown);
    ApplyPivot(shown->GetBounds());
    // Any collider of the building follows its mesh: a body started with physics needs one too.
    // In chunks: after a hit the physics world rebuilds only the chunks whose faces changed.
    if (auto* collider = _meshCollider.Get()) {
        if (!_colliderChunks) _colliderChunks = std::make_shared<CollisionChunks>(_data.Size, kColliderChunk);
        collider->SetMeshChunks(_colliderChunks->Update(*mesh));
    }
    if (debug)
        engine::Log::Info("Finished Building Mesh: verts {0}, triangles {1}, uvs {2}, color {3}",
                          shown->Vertices().size(), shown->Triangles().size(), shown->UVs().size(),
                          shown->Colors().size());
    ShowQueued();
}

void VoxelObject::ShowQueued() {
    std::vector<engine::Ref<engine::GameObject>> queued;
    queued.swap(_activateOnRecalculation);
    for (const auto& ref : queued) {
        engine::GameObject* object = ref.Get();
        if (!object) continue;
        if (auto* piece = object->GetComponent<VoxelStruct>())
            piece->ShowWithBuilding();
        else
            object->GetTransform().Root().GetGameObject().SetActive(true);
    }
}

void VoxelObject::ApplyPivot(const engine::Bounds& meshBounds) {
    if (_pivotSet) return;
    _pivotSet = true;
    engine::GameObject* child = _meshChild.Get();
    if (pivotType == PivotType::Standard || !child) return;
    const Vector3 p = pivotType == PivotType::Center ? meshBounds.center : meshBounds.Min();
    engine::Transform& t = child->GetTransform();
    t.SetLocalPosition(-(t.LocalRotation() * p));
}

void VoxelObject::ClearMesh() {
    if (auto* filter = _meshFiler.Get()) filter->SetMesh(nullptr);
    if (auto* collider = _meshCollider.Get()) collider->SetMesh(nullptr);
}

void VoxelObject::ResetModel(bool removeFragments) {
    if (!isResetable) {
        engine::Log::Warning(
            "You can not reset a Voxel Object that is not set to be resetable. Make sure to check the resetable "
            "bool!");
        return;
    }
    if (!_dataCopy.IsValid()) {
        engine::Log::Warning("Voxel object '{}' has no loaded model to reset to", Name());
        return;
    }
    ForceJobDispose();
    StopAllRoutines();
    ++_resetEpoch;
    _recalculationI = {};
    // A collapse pass in flight is abandoned: its result describes the old grid and is never applied.
    activeCollapsing = false;

    _destructionCount = 0;
    destructible = true;
    _destructionPercentage = 0.0f;
    _data = _dataCopy;
    _dataCopy = _data.DeepCopy();

    if (removeFragments) {
        if (destructionType == DestructionType::PreCalculatedFragments) {
            engine::GameObject* holder = _fragmentParent.Get();
            for (const auto& ref : _fragmentsT) {
                VoxelFragment* fragment = ref.Get();
                if (!fragment || fragment->voxOrigin.Get() != this) continue;
                if (holder) fragment->GetTransform().SetParent(&holder->GetTransform(), true);
                fragment->ResetFrag();
            }
        } else if (destructionType == DestructionType::FragmentationRemoval) {
            for (VoxelStruct* piece : engine::FindObjectsOfType<VoxelStruct>(true))
                if (piece->voxOrigin.Get() == this) engine::Destroy(&piece->GetTransform().Root().GetGameObject());
        }
    }
    StartRoutine(MeshRoutine(false));
}

void VoxelObject::ReleaseMeshBuilders() {
    // Every one: a routine whose builder is released here just ends.
    for (auto& run : _meshRuns) {
        run->cancelled = true;
        run->Dispose();
    }
    _meshRuns.clear();
}

void VoxelObject::QuitRecalculation() {
    if (_recalculationI.IsRunning()) StopRoutine(_recalculationI);
    _recalculationI = {};
    ReleaseMeshBuilders();
}

void VoxelObject::ForceJobDispose() {
    ReleaseMeshBuilders();
    // The hit that started the search still holds it and finds it empty: it releases nothing.
    if (_fragmentSearch) _fragmentSearch->Dispose();
    _fragmentSearch.reset();
}

void VoxelObject::RestartRecalculation() {
    QuitRecalculation();
    _recalculationI = StartRoutine(MeshRoutine(false));
}

// ---------------------------------------------------------------------------------------------------------
// Hits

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
    const float perStrength = destructionGS->collisionStrength;
    bool gaveUp = false;

    switch (destructionType) {
    case DestructionType::PassiveVoxelRemoval:
    case DestructionType::ActiveVoxelRemoval: {
        const Vector3 local = _meshChild->GetTransform().InverseTransformPoint(point);
        engine::Color colour = engine::Color::magenta;
        const int count = engine::Mathf::FloorToInt(strength * perStrength);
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
        break;
    }

    case DestructionType::FragmentationRemoval: {
        const Vector3 local = _meshChild->GetTransform().InverseTransformPoint(point);
        const int count = engine::Mathf::FloorToInt(strength * perStrength);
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
        break;
    }

    case DestructionType::PreCalculatedFragments: {
        if (destructionPFS->useJobFragmentation) {
            const float perFragment = (destructionPFS->fragSphereRadiusMax + destructionPFS->fragSphereRadiusMin) * 0.5f;
            const int count = engine::Mathf::FloorToInt(strength * perStrength / perFragment);
            if (count < 1) break;
            // One search per building: wait for another hit's, but not for ever.
            for (int waited = 0; _fragmentSearch; ++waited) {
                if (waited == kSearchWaitFrames) {
                    gaveUp = true;
                    break;
                }
                co_await engine::NextFrame();
            }
            if (gaveUp) break;
            std::vector<Vector3> positions;
            positions.reserve(_fragmentsT.size());
            for (const auto& ref : _fragmentsT) {
                const VoxelFragment* f = ref.Get();
                positions.push_back(f ? f->GetTransform().Position()
                                      : Vector3::one * std::numeric_limits<float>::infinity());
            }
            auto search = std::make_shared<FragmentBuilder>(positions, count, point);
            _fragmentSearch = search;
            if (delayRecalculation) co_await engine::NextFrame();
            const std::vector<int> nearest = search->GetFragments();
            if (_fragmentSearch == search) _fragmentSearch.reset();
            for (int index : nearest) {
                if (index < 0 || index >= static_cast<int>(_fragmentsT.size())) break;
                VoxelFragment* f = _fragmentsT[static_cast<size_t>(index)].Get();
                if (!f || (f->GetTransform().Position() - point).SqrMagnitude() > reach * reach) continue;
                ReleaseFragment(*f, normal);
            }
        } else {
            const int budget = engine::Mathf::FloorToInt(strength * perStrength);
            for (int sum = 0; sum < budget;) {
                VoxelFragment* best = nullptr;
                float bestSqr = std::numeric_limits<float>::infinity();
                for (const auto& ref : _fragmentsT) {
                    VoxelFragment* f = ref.Get();
                    if (!f || f->GetGameObject().ActiveInHierarchy()) continue;
                    const float d = (f->GetTransform().Position() - point).SqrMagnitude();
                    if (d < bestSqr) {
                        best = f;
                        bestSqr = d;
                    }
                }
                if (!best || bestSqr > reach * reach) break;
                ReleaseFragment(*best, normal);
                sum += static_cast<int>(best->fragment.size());
            }
        }
        break;
    }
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

void VoxelObject::SpawnPiece(std::vector<PlacedVoxel> cells, const Vector3& normal) {
    const int count = static_cast<int>(cells.size());
    engine::GameObject* piece = engine::GameObject::Create(Name() + " Fragment");
    piece->GetTransform().SetPosition(GridToScene(GetMinV3(cells)));
    piece->GetTransform().SetLocalScale(Vector3::one * objectScale);
    piece->AddComponent<VoxelStruct>()->BuildObject(std::move(cells), MaterialOrDefault(), allocator,
                                                    delayRecalculation, isResetable ? this : nullptr);
    if (piece->IsDestroyRequested()) return;  // it came out empty
    auto* body = piece->AddComponent<engine::Rigidbody>();
    body->SetMass(totalMass / float(std::max(1, _data.CellCount())) * float(count));
    body->SetDrag(drag);
    body->SetAngularDrag(angularDrag);
    body->SetInterpolation(interpolation);
    body->AddForce(normal * destructionGS->collisionForce, engine::ForceMode::Impulse);
    if (delayRecalculation) _activateOnRecalculation.emplace_back(piece);
}

void VoxelObject::ReleaseFragment(VoxelFragment& fragment, const Vector3& normal) {
    const int cells = _data.CellCount();
    for (int index : fragment.fragment)
        if (index >= 0 && index < cells) _data.Blocks->SetActive(index, false);
    engine::GameObject& object = fragment.GetGameObject();
    object.GetTransform().SetParent(nullptr, true);
    object.SetActive(true);
    if (auto* body = object.GetComponent<engine::Rigidbody>()) {
        body->AddForce(normal * destructionGS->collisionForce, engine::ForceMode::Impulse);
        body->SetMass(totalMass / float(std::max(1, cells)) * float(fragment.fragment.size()));
        body->SetDrag(drag);
        body->SetAngularDrag(angularDrag);
        body->SetConstraints(constraints);
        body->SetInterpolation(interpolation);
        body->SetDetectionMode(collisionMode);
    }
}

void VoxelObject::ShowParticle(const Vector3& point, const Vector3& normal, const engine::Color& color) {
    engine::GameObject* effect =
        engine::Instantiate(particle, point, engine::Quaternion::FromToRotation(Vector3::up, normal));
    if (!effect) return;
    if (auto* system = effect->GetComponentInChildren<engine::ParticleSystem>(true)) system->main.startColor = color;
    engine::Destroy(effect, 1.0f);
}

// ---------------------------------------------------------------------------------------------------------
// Pre-calculated fragments

void VoxelObject::PrecalculateFragments(int modelIndex) {
    const std::string file = FragmentFile::PathFor(path, modelIndex);
    if (engine::StreamingAssets::Exists(file)) {
        if (auto text = engine::StreamingAssets::ReadText(file)) {
            ProcessFragments(*text, file);
            return;
        }
    }
    LoadFragments();
}

void VoxelObject::ProcessFragments(const std::string& text, const std::string& fileName) {
    if (!_data.IsValid() || !_meshChild) {
        engine::Log::Warning("Voxel object '{}': fragments of {} asked for before its model was built", Name(),
                             fileName);
        return;
    }
    const std::vector<FragmentEntry> entries = FragmentFile::Parse(text, _data.CellCount(), fileName);
    // Every voxel of the model lies in one fragment; fewer means the file was cut short (its end
    // carries no mark of its own). The missing part does not break off.
    int covered = FragmentFile::CoveredCount(entries, _data.CellCount(),
                                             [&](int cell) { return (*_data.Blocks)[cell].active; });
    if (covered < _data.Blocks->ActiveCount())
        engine::Log::Warning("Voxel object '{}': {} covers {} of the model's {} voxels; is the file cut short?",
                             Name(), fileName, covered, _data.Blocks->ActiveCount());
    CreateFragmentParent();
    for (const FragmentEntry& entry : entries) BuildFragmentBody(entry.number, entry.cells);
}

void VoxelObject::LoadFragments() {
    if (!_data.IsValid() || !_meshChild) {
        engine::Log::Warning("Voxel object '{}': fragments asked for before its model was built", Name());
        return;
    }
    engine::Log::Warning("No Fragment File found, consider precaulculating Fragments in the Editor");
    auto fragments = FragmentCarver::Carve(_data, destructionPFS->fragSphereRadiusMin,
                                           destructionPFS->fragSphereRadiusMax,
                                           [](float min, float max) { return engine::Random::Range(min, max); });
    if (!fragments) return;  // logged; no fragment set
    CreateFragmentParent();
    for (size_t k = 0; k < fragments->size(); ++k) BuildFragmentBody(static_cast<int>(k), (*fragments)[k]);
}

void VoxelObject::CreateFragmentParent() {
    _fragmentsT.clear();
    if (engine::GameObject* old = _fragmentParent.Get()) engine::Destroy(old);
    engine::GameObject* holder = engine::GameObject::Create("FragmentParent", &_meshChild->GetTransform());
    holder->GetTransform().SetLocalPosition(Vector3::zero);
    holder->GetTransform().SetLocalRotation(engine::Quaternion::identity);
    holder->GetTransform().SetLocalScale(Vector3::one);
    _fragmentParent = holder;
}

void VoxelObject::BuildFragmentBody(int number, const std::vector<int>& cells) {
    if (cells.empty()) return;
    if (debug) {
        const engine::Color patch{engine::Random::Value(), engine::Random::Value(), engine::Random::Value(), 1.0f};
        for (int index : cells) _data.Blocks->SetColor(index, patch);
    }
    std::vector<PlacedVoxel> voxels;
    voxels.reserve(cells.size());
    for (int index : cells) voxels.push_back(Placed(index));

    engine::GameObject* object = engine::GameObject::Create(Name() + " Fragment " + std::to_string(number));
    // Built hidden: its parts never enter the physics world until a hit releases it.
    object->SetActive(false);
    object->GetTransform().SetPosition(GridToScene(GetMinV3(voxels)));
    object->GetTransform().SetParent(&_fragmentParent->GetTransform(), true);
    object->GetTransform().SetLocalScale(Vector3::one);
    auto* fragment = object->AddComponent<VoxelFragment>();
    // A body that came out empty is gone: it must not hold a place in the set.
    if (!fragment->BuildObject(std::move(voxels), cells, MaterialOrDefault(), this)) return;
    _fragmentsT.emplace_back(fragment);
    auto* body = object->AddComponent<engine::Rigidbody>();
    body->SetMass(totalMass / float(std::max(1, _data.CellCount())) * float(cells.size()));
    body->SetDrag(drag);
    body->SetAngularDrag(angularDrag);
    body->SetInterpolation(interpolation);
}

// ---------------------------------------------------------------------------------------------------------
// Grid helpers

int VoxelObject::To1D(const Vector3& index) const {
    return VoxToVoxelData::To1D(index, Vector3{float(_length.x), float(_length.y), float(_length.z)});
}

Vector3 VoxelObject::To3D(long long index, int xMax, int yMax) {
    const int i = static_cast<int>(index);
    const int layer = xMax * yMax;
    if (layer == 0) return Vector3::zero;
    const int z = i / layer;
    const int rest = i % layer;
    return Vector3{float(rest % xMax), float(rest / xMax), float(z)};
}

int VoxelObject::GetVoxelCount() const { return _data.IsValid() ? _data.Blocks->ActiveCount() : 0; }

bool VoxelObject::Exists() const { return GetVoxelCount() > 0; }

Vector3 VoxelObject::GetMinV3(std::span<const PlacedVoxel> voxels) {
    if (voxels.empty()) return Vector3::zero;
    Vector3 min = voxels.front().Position;
    for (const PlacedVoxel& v : voxels) min = Vector3::Min(min, v.Position);
    return min;
}

Vector3 VoxelObject::GetMinV3I(std::span<const int> cells) const {
    if (cells.empty()) return Vector3::zero;
    Vector3 min = To3D(cells.front(), _length.x, _length.y);
    for (int index : cells) min = Vector3::Min(min, To3D(index, _length.x, _length.y));
    return min;
}

Vector3 VoxelObject::GridToScene(const Vector3& p) const {
    const engine::GameObject* child = _meshChild.Get();
    return child ? child->GetTransform().TransformPoint(p) : GetTransform().TransformPoint(p);
}

PlacedVoxel VoxelObject::Placed(int cell) const {
    const Int3 p = _data.To3D(cell);
    const engine::Color c = (*_data.Blocks)[cell].color;
    PlacedVoxel v;
    v.Position = Vector3{float(p.x), float(p.y), float(p.z)};
    v.Color = engine::Color{c.r * 255.0f, c.g * 255.0f, c.b * 255.0f, 255.0f};
    v.ScenePosition = Vector3::zero;
    return v;
}

}  // namespace Shardwell
