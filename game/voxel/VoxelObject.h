#pragma once
// A destructible voxel building. At its start it reads a .vox file from the streaming assets, turns each
// model into a grid with a mesh child, and meshes the grid on jobs; the grid then stays the building's live
// state. Hits (AddDestruction, projectile contacts) take cells out of it in one of four ways, raise the
// building's events and ask for one rebuilt mesh per burst of hits. Resettable buildings go back to their
// loaded grid.
//
// Layout per model: this object (scale objectScale) has the child "VoxelModel <model index>" at local
// position (-0.5, 0.5, 0.5), turned -90 degrees about x so that the z-up grid stands y-up: grid (x, y, z)
// lies at (x, z, -y) in this object's space before the offset. The grid holds the file's y mirrored
// (VoxToVoxelData), so file (x, y, z) lands at (x, z, y - Y + 1): the file's right-handed space read
// as its author drew it in our left-handed one. Every grid-to-scene conversion goes through that child.
// Extra models sit where the file's scene graph places them relative to the first. Pre-calculated fragments hang, hidden, under its child "FragmentParent".
//
// Mesh jobs: every mesh routine (first build, rebuild after hits, rebuild after a reset) owns its builder;
// the object only tracks the builders in flight so that ForceJobDispose (teardown, reset, an emptied
// building) can release every one of them. QuitRecalculation (used by collapse before its own rebuild)
// releases mesh builders only: a hit's running fragment search stays with the hit.
//
// Main thread only; the mesh, fragment-search and collapse jobs read copies taken when they start.

#include "game/voxel/DestructionFragmentNRSettings.h"
#include "game/voxel/DestructionFragmentRSettings.h"
#include "game/voxel/DestructionGeneralSettings.h"
#include "game/voxel/DestructionPreFragmentSettings.h"
#include "game/voxel/DestructionSoundSettings.h"
#include "game/voxel/Int3.h"
#include "game/voxel/MeshMode.h"
#include "game/voxel/PlacedVoxel.h"
#include "game/voxel/VoxelData.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Bounds.h"
#include "engine/core/math/Color.h"
#include "engine/core/math/Vector3.h"
#include "engine/data/Template.h"
#include "engine/jobs/Allocator.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"

#include <array>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {
template <typename T>
class Fields;
class MeshFilter;
class MeshCollider;
class PlacementCheck;
class VoxFile;
struct Collision;
}  // namespace engine

namespace Shardwell {

class CollapseBuilder;
class CollisionChunks;
class FragmentBuilder;
class VoxelPartMeshes;
class VoxelFragment;

class VoxelObject : public engine::Behaviour {
public:
    enum class PivotType { Standard = 0, Center = 1, Min = 2 };
    using GenerationType = MeshMode;
    enum class DestructionType {
        PassiveVoxelRemoval = 0,
        ActiveVoxelRemoval = 1,
        FragmentationRemoval = 2,
        PreCalculatedFragments = 3,
    };

    VoxelObject();
    ~VoxelObject() override;

    static void Describe(engine::Fields<VoxelObject>& f);
    static void CheckPlacement(engine::PlacementCheck& check);
    // The material buildings and their debris get when none is set: vertex colours, lit.
    static std::shared_ptr<engine::Material> DefaultMaterial();
    // Whether the scene has a sound pool; until one is set, none is assumed (collision clips are then
    // dropped at build with a warning).
    static void SetSoundPoolCheck(std::function<bool()> check);

    // Settings, set per scene.
    std::string path;  // the .vox file inside the streaming assets
    bool exportMesh = false;
    bool startWithPhysics = false;
    bool createCollider = true;
    bool useConvexCollider = false;
    // Pre-calculated fragments that are not boxes collide as boxes inside their cells, not as their hulls
    // (FragmentBody). Off, a carved fragment's hull starts deep in what stays of the building, and the
    // push apart knocks more cells off it, which some levels' goals count on.
    bool fragmentBoxes = false;
    bool addVoxelCollider = false;
    float collisionScale = 1.0f;
    bool buildEntire = true;
    int buildModel = 0;
    float objectScale = 1.0f;
    PivotType pivotType = PivotType::Standard;
    int loadingTime = 1;  // frames a rebuild waits for its job before forcing it
    std::shared_ptr<engine::Material> material;  // shows vertex colours; DefaultMaterial() when none
    bool delayRecalculation = true;
    bool isResetable = false;
    bool use32BitInt = false;
    GenerationType generationType = GenerationType::Safe;
    bool scheduleParallel = false;
    engine::Allocator allocator = engine::Allocator::Persistent;
    bool collapse = false;
    bool physicsOnCollapse = false;
    int collapsePhysicsLimit = 0;
    // The layer pieces go to once they come loose (released, broken off or collapsed), by name; empty keeps
    // them on the building's. A weapon's aim that leaves that layer out looks through falling debris.
    std::string looseLayer;
    float totalMass = 10.0f;
    float drag = 0.0f;
    float angularDrag = 0.05f;
    engine::RigidbodyConstraints constraints = engine::RigidbodyConstraints::None;
    engine::RigidbodyInterpolation interpolation = engine::RigidbodyInterpolation::Interpolate;
    engine::CollisionDetectionMode collisionMode = engine::CollisionDetectionMode::Discrete;
    bool destructible = false;
    DestructionType destructionType = DestructionType::PreCalculatedFragments;
    bool relativeSize = false;
    engine::TemplateRef particle;
    // Shared with the extra models of the same file.
    std::shared_ptr<DestructionGeneralSettings> destructionGS;
    std::shared_ptr<DestructionSoundSettings> destructionSS;
    std::shared_ptr<DestructionFragmentNRSettings> destructionFNRS;
    std::shared_ptr<DestructionFragmentRSettings> destructionFRS;
    std::shared_ptr<DestructionPreFragmentSettings> destructionPFS;
    bool debug = false;
    bool destroyWhenFullyDestroyed = true;
    bool notBuildOnStart = false;

    // Events, shared with the extra models of the same file (each passes itself as sender).
    using DestructionEvent = engine::Event<void(engine::Vector3 point, float strength)>;
    using FullyDestructedEvent = engine::Event<void()>;
    using PercentageEvent = engine::Event<void(float destroyedShare, VoxelObject* sender)>;
    std::shared_ptr<DestructionEvent> onDestruction;            // end of every hit
    std::shared_ptr<FullyDestructedEvent> onFullyDestructed;    // a rebuild came out empty
    std::shared_ptr<PercentageEvent> onDestructionPercentage;   // end of every hit

    // Loading and building.
    void DrawVoxelFile(const engine::VoxFile& file);
    // False when the model could not be turned into a grid (the load then stops).
    bool BuildModel(const engine::VoxFile& file, int modelIndex);
    void ResetModel(bool removeFragments);
    void QuitRecalculation();
    void ForceJobDispose();
    // Stops the recorded rebuild and starts and records a new one (collapse's rebuild).
    void RestartRecalculation();

    // Hits.
    void AddDestruction(float strength, const engine::Vector3& point, const engine::Vector3& normal,
                        float overrideMax = -1.0f);
    void OnVoxelCollision(const engine::Collision& collision, float scale);
    void ComputeCollision(float strength, const engine::Vector3& point, const engine::Vector3& normal,
                          float overrideMax);
    // Nearest active cell to a grid-space point: closer than sqrt(999) cells and no farther than
    // maxDistance; the first in flat order among equals; -1 for none.
    int GetNearestVoxel(const engine::Vector3& point, float maxDistance) const;
    // An active face neighbour of voxel, starting from a random direction (+x, +y, +z, -x, -y, -z); -1
    // when it has none.
    int GetRandomNeighboar(int voxel) const;

    // Grid helpers.
    int To1D(const engine::Vector3& index) const;
    static engine::Vector3 To3D(long long index, int xMax, int yMax);
    int GetVoxelCount() const;
    bool Exists() const;
    // Component-wise minima; the list must not be empty.
    static engine::Vector3 GetMinV3(std::span<const PlacedVoxel> voxels);
    engine::Vector3 GetMinV3I(std::span<const int> cells) const;
    // Scene position of the centre of grid cell p (model 's mesh child).
    engine::Vector3 GridToScene(const engine::Vector3& p) const;

    // Pre-calculated fragments of the model: from its fragment file, else carved now.
    void PrecalculateFragments(int modelIndex);
    void ProcessFragments(const std::string& text, const std::string& fileName);
    void LoadFragments();

    // State, for the level flow and for tests.
    const VoxelData& Data() const { return _data; }
    Int3 Length() const { return _length; }
    int InitialVoxelCount() const { return _initialVoxelCount; }
    float DestructionPercentage() const { return _destructionPercentage; }
    int DestructionCount() const { return _destructionCount; }
    bool ActiveRb() const { return _activeRb; }
    engine::GameObject* MeshChild() const { return _meshChild.Get(); }
    engine::MeshFilter* MeshFiler() const;
    engine::GameObject* FragmentParent() const { return _fragmentParent.Get(); }
    // The fragment set in entry (or carving) order; bodies destroyed since read as empty.
    const std::vector<engine::Ref<VoxelFragment>>& Fragments() const { return _fragmentsT; }
    // Mesh builders in flight, and whether a fragment search is.
    int PendingMeshBuilds() const;
    bool FragmentSearchRunning() const { return _fragmentSearch != nullptr; }
    // A hit's fragments still going out (a big blast's go over a few fixed steps).
    bool FragmentReleaseRunning() const { return !_waves.empty(); }
    // How many fixed steps a release of this many fragments takes.
    static int ReleaseStageCount(int fragments);
    bool RecalculationRunning() const { return _recalculationI.IsRunning(); }
    // The mesher the last finished mesh routine used.
    GenerationType LastBuildType() const { return _lastBuildType; }

    // Collapse's state (its per-frame pass lives with the collapse code, VoxelObjectCollapse.cpp).
    bool needsCollapsing = false;
    bool activeCollapsing = false;
    std::unique_ptr<CollapseBuilder> collapseBuilder;

    void Start() override;
    // Starts a collapse pass when one is due, and applies a finished one.
    void Update() override;
    void OnDestroy() override;
    void OnApplicationQuit() override;

private:
    struct MeshRun;

    void Load();
    engine::GameObject* CreateMeshChild(int modelIndex);
    void CopySettingsFrom(const VoxelObject& other);
    void AddBuildingBody();
    engine::Routine MeshRoutine(bool forceSafe);
    void ShowQueued();
    void ReleaseMeshBuilders();
    void ApplyPivot(const engine::Bounds& meshBounds);
    void ClearMesh();

    engine::Routine HitRoutine(float strength, engine::Vector3 point, engine::Vector3 normal, float overrideMax);
    // Each destruction type's part of a hit; reach bounds how far from the point it takes cells or
    // fragments. Passive and active voxel removal:
    engine::Routine RemoveVoxels(float strength, engine::Vector3 point, engine::Vector3 normal, float reach);
    // Fragmentation removal:
    engine::Routine BreakOffPieces(float strength, engine::Vector3 point, engine::Vector3 normal, float reach);
    // Pre-calculated fragments, found by the fragment search (gaveUp: another hit's search held it too long)
    // or nearest first.
    engine::Routine ReleaseSearchedFragments(float strength, engine::Vector3 point, engine::Vector3 normal,
                                             float reach, bool& gaveUp);
    void ReleaseNearestFragments(float strength, const engine::Vector3& point, const engine::Vector3& normal,
                                 float reach);
    // Takes the chosen fragments' cells out now and sends their bodies out nearest the point first, a big
    // set over a few fixed steps.
    void ReleaseInStages(const std::vector<VoxelFragment*>& fragments, const engine::Vector3& point,
                         const engine::Vector3& normal);
    struct ReleaseWave;
    engine::Routine LaunchInStages(std::shared_ptr<ReleaseWave> wave);
    // Whether a fragment taken out lies next to a cell still in the grid.
    bool TouchesKeptCell(const VoxelFragment& fragment) const;
    // Sends out the next stage of a wave (all that is left with everything); false once it is all out.
    bool LaunchStage(ReleaseWave& wave, bool everything);
    // Reset with removeFragments: the type's broken-off parts go back, or away.
    void PutFragmentsBack();
    // `looseLayer` on the piece and every part of it (its collider rides on a child).
    void SetLooseLayer(engine::GameObject& piece) const;
    void RemoveBrokenPieces();
    // Active cells by distance from a grid point (the order repeated GetNearestVoxel calls would give).
    std::vector<int> CellsByDistance(const engine::Vector3& point, float maxDistance) const;
    // visit(cell, squared distance) for the filled cells, in flat order, that could be nearest to point.
    template <typename F>
    void ForEachFilledNear(const engine::Vector3& point, float maxDistance, F&& visit) const;
    void SpawnDebris(int cell, const engine::Vector3& normal);
    void SpawnPiece(std::vector<PlacedVoxel> cells, const engine::Vector3& normal);
    void TakeFragment(VoxelFragment& fragment);  // its cells out of the grid, the piece detached
    // group: the hit's pass-through group, so the pieces it frees, packed side by side, do not fight each
    // other for their first steps; order: how many the hit freed before this one.
    void LaunchFragment(VoxelFragment& fragment, const engine::Vector3& normal, uint32_t group, int order);
    void ShowParticle(const engine::Vector3& point, const engine::Vector3& normal, const engine::Color& color);
    // End of a hit that did not give up: collapse flag, events, physics on collision. False when a listener
    // reset the building meanwhile (the hit then ends at once).
    bool FinishHit(const engine::Vector3& point, float strength, int epoch);
    void BuildFragmentBody(int number, const std::vector<int>& cells);
    void CreateFragmentParent();
    std::shared_ptr<engine::Material> MaterialOrDefault() const;
    PlacedVoxel Placed(int cell) const;
    void ApplyCollapse(const std::vector<int>& result);
    void SpawnCollapsed(std::vector<PlacedVoxel> cells);

    engine::Ref<engine::GameObject> _meshChild;
    engine::Ref<engine::MeshFilter> _meshFiler;
    engine::Ref<engine::MeshCollider> _meshCollider;
    std::shared_ptr<CollisionChunks> _colliderChunks;  // the collider's mesh in chunks, kept between builds
    std::shared_ptr<VoxelPartMeshes> _partMeshes;      // the shown mesh's parts, kept between builds
    engine::Ref<engine::GameObject> _fragmentParent;
    VoxelData _data;
    Int3 _length;
    VoxelData _dataCopy;
    int _initialVoxelCount = 0;
    float _destructionPercentage = 0.0f;
    bool _activeRb = false;
    std::vector<engine::Ref<engine::GameObject>> _activateOnRecalculation;
    int _destructionCount = 0;
    // Staged releases still going out; a building destroyed mid-wave sends the rest at once, since the
    // fragments outlive it.
    std::vector<std::shared_ptr<ReleaseWave>> _waves;
    engine::RoutineHandle _recalculationI;
    std::vector<std::shared_ptr<MeshRun>> _meshRuns;
    std::shared_ptr<FragmentBuilder> _fragmentSearch;
    std::vector<engine::Ref<VoxelFragment>> _fragmentsT;
    bool _pivotSet = false;
    int _resetEpoch = 0;  // counts resets, so a hit can tell one happened under it
    GenerationType _lastBuildType = GenerationType::Safe;
};

}  // namespace Shardwell
