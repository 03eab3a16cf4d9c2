/*
 * Turns a .vox file into one or more meshed grids and takes them back to their loaded state on
 * request. Start leads through Load to DrawVoxelFile, which gives each model a mesh child and then
 * calls BuildModel to fill the grid, add the collider and body and start the mesh routine. The
 * first model lives on this object, while the others get sibling objects that share its settings
 * records and events. Reset and teardown both release the running jobs before they let go of the
 * state around them. The grid helpers at the end convert between flat cell indices, grid positions
 * and scene positions.
 */
#include "game/voxel/VoxelObject.h"

#include "game/voxel/CollapseBuilder.h"
#include "game/voxel/SharedSettings.h"
#include "game/voxel/VoxToVoxelData.h"
#include "game/voxel/VoxelCollider.h"

#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/core/math/Mathf.h"
#include "engine/core/math/Quaternion.h"
#include "engine/data/CloneMap.h"
#include "engine/data/ContentPaths.h"
#include "engine/data/Fields.h"
#include "engine/data/PlacementCheck.h"
#include "engine/data/StreamingAssets.h"
#include "engine/data/VoxFile.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"

#include <filesystem>

// Mesh building is in VoxelObjectMesh.cpp, hits in VoxelObjectDestruction.cpp, pre-calculated fragments in
// VoxelObjectFragments.cpp.

namespace Shardwell {

using engine::Vector3;

namespace {

// A function-local static is made on first use, so SetSoundPoolCheck works however early it is
// called. The check starts out empty, and calling an empty std::function throws, so test it before
// the call.
std::function<bool()>& SoundPoolCheck() {
    static std::function<bool()> check;
    return check;
}

}  // namespace

// Each object starts with its own records and events, so code such as BuildModel can dereference
// them without a null check. CopySettingsFrom later swaps an extra model's set for that of the
// first model.
VoxelObject::VoxelObject()
    : destructionGS(std::make_shared<DestructionGeneralSettings>()),
      destructionSS(std::make_shared<DestructionSoundSettings>()),
      destructionFNRS(std::make_shared<DestructionFragmentNRSettings>()),
      destructionFRS(std::make_shared<DestructionFragmentRSettings>()),
      destructionPFS(std::make_shared<DestructionPreFragmentSettings>()),
      onDestruction(std::make_shared<DestructionEvent>()),
      onFullyDestructed(std::make_shared<FullyDestructedEvent>()),
      onDestructionPercentage(std::make_shared<PercentageEvent>()) {}

void VoxelObject::CheckPlacement(engine::PlacementCheck& check) {
    // A building whose model is missing would stand empty and its level could never be won.
    std::string model;
    // With no content root to look in, the model check is skipped, and a missing file then shows
    // up only as the warning in Load.
    if (check.Read("path", model) && !model.empty() && !check.ContentRoot().empty()) {
        const std::filesystem::path folder = check.ContentRoot() / "StreamingAssets";
        const std::string missing = "no file \"" + model + "\" in the streaming assets (StreamingAssets/)";
        // The overloads that take an error code return false when the file system reports an
        // error, where the others would throw.
        std::error_code ec;
        if (!std::filesystem::is_directory(folder, ec)) check.Fail("path", missing + ", which the content lacks");
        std::string error;
        const auto file = engine::ContentPaths::Resolve(folder, model, error);
        if (!file) check.Fail("path", error);
        if (!std::filesystem::is_regular_file(*file, ec)) check.Fail("path", missing);
    }
    std::string layer;
    // The layer is optional: an empty name means loose pieces keep the layer they have, as in
    // SetLooseLayer.
    if (!check.Read("looseLayer", layer) || layer.empty()) return;
    if (engine::Layers::NameToLayer(layer) < 0)
        check.Fail("looseLayer", "names no layer: \"" + layer + "\"");
}

void VoxelObject::SetLooseLayer(engine::GameObject& piece) const {
    if (looseLayer.empty()) return;
    const int layer = engine::Layers::NameToLayer(looseLayer);
    if (layer < 0) return;  // the load refuses such a name; a building made in code keeps its pieces as they are
    // Walks the piece's hierarchy with an explicit stack instead of recursion. The visiting order
    // does not matter, since every object gets the same layer.
    std::vector<engine::Transform*> open{&piece.GetTransform()};
    while (!open.empty()) {
        engine::Transform* t = open.back();
        open.pop_back();
        t->GetGameObject().SetLayer(layer);
        for (int i = 0; i < t->ChildCount(); ++i) open.push_back(t->GetChild(i));
    }
}

// Needs the full CollapseBuilder type to delete it, which is why the destructor is defined here
// and not in the header. OnApplicationQuit and OnDestroy may have released the jobs already, so
// ForceJobDispose must cope with finding none left.
VoxelObject::~VoxelObject() {
    ForceJobDispose();
    collapseBuilder.reset();
}

// The list does double duty: it names the settings for the engine's data, and CopySettingsFrom
// copies an extra model's settings through it. A setting left out has to be copied there by hand,
// as material is. The defaults repeat the member initialisers in the header, so change both
// together.
void VoxelObject::Describe(engine::Fields<VoxelObject>& f) {
    using V = VoxelObject;
    f.Field("path", &V::path);
    f.Field("exportMesh", &V::exportMesh, false);
    f.Field("startWithPhysics", &V::startWithPhysics, false);
    f.Field("createCollider", &V::createCollider, true);
    f.Field("useConvexCollider", &V::useConvexCollider, false);
    f.Field("fragmentBoxes", &V::fragmentBoxes, false);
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
    f.Field("looseLayer", &V::looseLayer);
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

// One material is shared by every caller for the life of the program, so changing it changes all
// buildings and debris that use it.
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

// ---------------------------------------------------------------------------------------------------------
// Loading and building

void VoxelObject::Start() {
    if (!notBuildOnStart) Load();
}

void VoxelObject::OnDestroy() {
    // The waves still going out are finished before the list is cleared, because clearing it first
    // would drop the fragments not yet sent.
    for (const auto& wave : _waves) LaunchStage(*wave, true);
    _waves.clear();
    ForceJobDispose();
    collapseBuilder.reset();
    activeCollapsing = false;
}

void VoxelObject::OnApplicationQuit() { ForceJobDispose(); }

// Every failure returns before DrawVoxelFile, so the object is left without a mesh child or a
// grid, and Exists gives false.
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
        // An index outside the file leaves the object empty without a log line. With 3 models, 0
        // to 2 are accepted.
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
            // The scale must be set before the later models are placed: TransformPoint below runs
            // their shift through this transform, so the gaps between models grow with
            // objectScale.
            GetTransform().SetLocalScale(scale);
            if (!BuildModel(file, 0)) return;
            continue;
        }
        engine::Transform& me = GetTransform();
        // Extra models are siblings, not children, so objectScale is not applied to them twice.
        // Their names count from 2: model 1 of "Tower" becomes "Tower 2".
        engine::GameObject* extra = engine::GameObject::Create(Name() + " " + std::to_string(i + 1), me.Parent());
        // Placed where the file's scene graph puts it relative to the first model.
        const Vector3 shift = VoxToVoxelData::ModelOffset(file.models[size_t(i)]) -
                              VoxToVoxelData::ModelOffset(file.models[0]);
        extra->GetTransform().SetPositionAndRotation(me.TransformPoint(shift), me.Rotation());
        extra->GetTransform().SetLocalScale(scale);
        VoxelObject* model = extra->AddComponent<VoxelObject>();
        // Settings come before the mesh child, because CreateMeshChild already reads the material.
        model->CopySettingsFrom(*this);
        model->CreateMeshChild(i);
        // A model that fails stops the loop, while the models built before it stay in the scene.
        if (!model->BuildModel(file, i)) return;
    }
}

// Prepares an extra model to be built by DrawVoxelFile. The order matters: the copy through the
// described fields comes first, and the lines after it overwrite some of what it brought.
void VoxelObject::CopySettingsFrom(const VoxelObject& other) {
    // Every described setting, the records and template shared by pointer.
    engine::FieldsOf<VoxelObject>().Copy(other, *this, engine::CloneMap{});
    // These keep their construction defaults on an extra model.
    createCollider = true;
    buildEntire = true;
    buildModel = 0;
    scheduleParallel = false;
    allocator = engine::Allocator::Persistent;
    // Stops the extra model's own Start from loading the same file a second time.
    notBuildOnStart = true;
    material = other.material;
    onDestruction = other.onDestruction;
    onFullyDestructed = other.onFullyDestructed;
    onDestructionPercentage = other.onDestructionPercentage;
    _destructionCount = other._destructionCount;
}

// Makes the child that shows the grid and records it with its mesh filter. BuildModel refuses to
// run without this child, and GridToScene goes through its transform, so the offset and turn set
// here decide where every cell lies in the scene.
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
    // The size comes as floats, so it is rounded: plain truncation would turn 15.9999 into 15 and
    // lose a layer of cells.
    _length = Int3{engine::Mathf::RoundToInt(size.x), engine::Mathf::RoundToInt(size.y),
                   engine::Mathf::RoundToInt(size.z)};
    if (debug) engine::Log::Info("Read Model Dimensions: {0}/{1}/{2}", _length.x, _length.y, _length.z);

    auto grid = VoxToVoxelData::GenerateVoxelData(file, modelIndex);
    if (!grid) return false;  // the conversion logged why
    _data = *grid;
    // The copy for resets is taken before any fragments are prepared or hits land, so it holds the
    // grid exactly as loaded. Without isResetable it is never made, which saves the memory of a
    // second grid.
    if (isResetable) _dataCopy = _data.DeepCopy();
    // Counted once, while the grid is still whole.
    _initialVoxelCount = _data.Blocks->ActiveCount();

    // The check is called only if one was set. Clearing the clip changes a record shared with the
    // extra models, so they find it empty and the warning is not repeated for each.
    if (destructible && !destructionSS->collisionClip.empty() && !(SoundPoolCheck() && SoundPoolCheck()())) {
        destructionSS->collisionClip.clear();
        engine::Log::Warning("You are using collision clips, but there is no Sound Manager in the scene!");
    }
    if (destructionType == DestructionType::PreCalculatedFragments && destructible)
        PrecalculateFragments(modelIndex);

    if (debug) engine::Log::Info("Creating Mesh...");
    engine::GameObject& child = *_meshChild;
    // A body needs a collider, so startWithPhysics adds one even when createCollider is off.
    if (createCollider || startWithPhysics) {
        auto* collider = child.AddComponent<engine::MeshCollider>();
        collider->SetConvex(useConvexCollider);
        _meshCollider = collider;
        // Chunks kept from an earlier collider must not carry over to the new one.
        _colliderChunks.reset();
    }
    if (addVoxelCollider) child.AddComponent<VoxelCollider>()->collisionScale = collisionScale;
    _activeRb = false;
    // Comes after the collider is added, because AddBuildingBody looks it up to make it convex.
    if (startWithPhysics) AddBuildingBody();
    // The first build of every model uses the Safe mesher, whatever generationType says.
    StartRoutine(MeshRoutine(true));
    return true;
}

// Gives the mesh child a rigidbody with the building's settings. The collider is made convex
// whatever useConvexCollider says, and without a mesh child nothing happens and _activeRb stays as
// it was.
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

// Puts the loaded grid back and meshes it again. All work on the old grid is stopped first, since
// a job or routine that finished later could apply its result to the restored one. Fragments and
// broken pieces are dealt with only when removeFragments is set.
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
    _waves.clear();  // the reset puts their fragments back
    // A hit compares this count with the one it started under to notice the reset.
    ++_resetEpoch;
    _recalculationI = {};
    // A collapse pass in flight is abandoned: its result describes the old grid and is never applied.
    activeCollapsing = false;
    collapseBuilder.reset();

    _destructionCount = 0;
    // Switched on even if the building was not destructible before the reset.
    destructible = true;
    _destructionPercentage = 0.0f;
    // The kept grid becomes the live one and a fresh deep copy takes its place, so later hits
    // leave the copy untouched and the building can be reset again.
    _data = _dataCopy;
    _dataCopy = _data.DeepCopy();

    if (removeFragments) {
        // The two voxel removal types have no case here, so for them only the grid is restored.
        if (destructionType == DestructionType::PreCalculatedFragments)
            PutFragmentsBack();
        else if (destructionType == DestructionType::FragmentationRemoval)
            RemoveBrokenPieces();
    }
    StartRoutine(MeshRoutine(false));
}

// ---------------------------------------------------------------------------------------------------------
// Grid helpers

int VoxelObject::To1D(const Vector3& index) const {
    return VoxToVoxelData::To1D(index, Vector3{float(_length.x), float(_length.y), float(_length.z)});
}

// Undoes a flat index in which x runs fastest, then y, then z. With xMax 4 and yMax 3 a layer has
// 12 cells, so index 17 gives z 1 with 5 left over, hence x 1 and y 1. A grid without area gives
// zero instead of a division by zero.
Vector3 VoxelObject::To3D(long long index, int xMax, int yMax) {
    const int i = static_cast<int>(index);
    const int layer = xMax * yMax;
    if (layer == 0) return Vector3::zero;
    const int z = i / layer;
    const int rest = i % layer;
    return Vector3{float(rest % xMax), float(rest / xMax), float(z)};
}

// Before a grid is loaded the count is 0, so Exists is false then as well as after the last cell
// is gone.
int VoxelObject::GetVoxelCount() const { return _data.IsValid() ? _data.Blocks->ActiveCount() : 0; }

bool VoxelObject::Exists() const { return GetVoxelCount() > 0; }

Vector3 VoxelObject::GetMinV3(std::span<const PlacedVoxel> voxels) {
    if (voxels.empty()) return Vector3::zero;
    // Starts from the first voxel, not from zero, which would win against any list of positive
    // positions. The zero returned for an empty list looks the same as a true minimum at the
    // origin.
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
    // If the mesh child is gone, the object's own transform stands in, without the child's offset
    // and turn.
    return child ? child->GetTransform().TransformPoint(p) : GetTransform().TransformPoint(p);
}

PlacedVoxel VoxelObject::Placed(int cell) const {
    const Int3 p = _data.To3D(cell);
    const engine::Color c = (*_data.Blocks)[cell].color;
    PlacedVoxel v;
    v.Position = Vector3{float(p.x), float(p.y), float(p.z)};
    // The grid's colour channels are multiplied by 255, so 0.5 becomes 127.5. Alpha is fixed at
    // 255 whatever the cell holds.
    v.Color = engine::Color{c.r * 255.0f, c.g * 255.0f, c.b * 255.0f, 255.0f};
    v.ScenePosition = Vector3::zero;
    return v;
}

}  // namespace Shardwell
