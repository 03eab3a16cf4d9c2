// VoxelObject: pre-calculated fragments. At load the model's fragment set is read from its fragment file
// (or carved now) and built hidden inside the building; hits release the fragments near them, a reset puts
// them back.

#include "game/voxel/VoxelObject.h"

#include "game/voxel/FragmentBuilder.h"
#include "game/voxel/FragmentCarver.h"
#include "game/voxel/FragmentFile.h"
#include "game/voxel/SharedSettings.h"
#include "game/voxel/VoxelFragment.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/core/math/Mathf.h"
#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Random.h"
#include "engine/data/StreamingAssets.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <limits>

namespace Shardwell {

using engine::Vector3;

namespace {

// A hit whose fragment search is taken waits this many frames for it before giving up.
constexpr int kSearchWaitFrames = 10;
// A blast's fragments start packed face to face; left to collide, every one pushes on its neighbours
// while the blast has already sent them all the same way. They pass through each other for a few
// steps, about as long as they take to spread, and meet again over a few more steps rather than all
// in one (each meeting makes its pairs at once).
constexpr int kReleasePassSteps = 6;
constexpr int kReleasePassSpread = 6;
// A big blast goes out as a wave over a few fixed steps, nearest fragments first: one step taking in
// thousands of new bodies at once stalls a frame (2,000 packed ones about 50 ms), 250 cost a few ms.
// Releases up to this many fragments go out at once; the wave lasts at most 8 steps (160 ms). Every
// cell still leaves the grid at the hit, so the rebuild and the destroyed share see the whole blast.
constexpr int kReleaseStageBodies = 250;
constexpr int kReleaseMaxStages = 8;
// A fragment next to a cell that stays is the dear one: its hull (the hull of a carved, often hollow
// shape) reaches into what is left of the building, and its first steps meet the hole's faces. In a wave
// already at its longest it takes this many bodies' room in a stage, so the blast's outer edge goes out
// over up to two more steps (200 ms in all) instead of all in the last one.
constexpr int kOuterFragmentWeight = 5;
constexpr int kReleaseOuterStages = 2;

}  // namespace

// ---------------------------------------------------------------------------------------------------------
// The fragment set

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
// Hits

engine::Routine VoxelObject::ReleaseSearchedFragments(float strength, Vector3 point, Vector3 normal,
                                                      float reach, bool& gaveUp) {
    const float perFragment =
        (destructionPFS->fragSphereRadiusMax + destructionPFS->fragSphereRadiusMin) * 0.5f;
    const int count = destructionPFS->fragmentsPerStrength > 0.0f
                          ? engine::Mathf::FloorToInt(strength * destructionPFS->fragmentsPerStrength)
                          : engine::Mathf::FloorToInt(strength * destructionGS->collisionStrength / perFragment);
    if (count < 1) co_return;
    // One search per building: wait for another hit's, but not for ever.
    for (int waited = 0; _fragmentSearch; ++waited) {
        if (waited == kSearchWaitFrames) {
            gaveUp = true;
            co_return;
        }
        co_await engine::NextFrame();
    }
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
    std::vector<VoxelFragment*> chosen;
    chosen.reserve(nearest.size());
    for (int index : nearest) {
        if (index < 0 || index >= static_cast<int>(_fragmentsT.size())) break;
        VoxelFragment* f = _fragmentsT[static_cast<size_t>(index)].Get();
        if (!f || (f->GetTransform().Position() - point).SqrMagnitude() > reach * reach) continue;
        // Waiting for its step of an earlier blast: that blast sends it.
        if (!f->GetTransform().Parent() && !f->GetGameObject().ActiveSelf()) continue;
        chosen.push_back(f);
    }
    ReleaseInStages(chosen, point, normal);
}

void VoxelObject::ReleaseNearestFragments(float strength, const Vector3& point, const Vector3& normal,
                                          float reach) {
    // The budget is in cells, or in fragments when the settings count fragments.
    const bool inFragments = destructionPFS->fragmentsPerStrength > 0.0f;
    const int budget = engine::Mathf::FloorToInt(
        strength * (inFragments ? destructionPFS->fragmentsPerStrength : destructionGS->collisionStrength));
    if (budget <= 0) return;
    // Nearest first, the first in the set winning a tie.
    std::vector<std::pair<float, VoxelFragment*>> byDistance;
    for (const auto& ref : _fragmentsT) {
        VoxelFragment* f = ref.Get();
        // Taken already: out, or waiting for its step of a blast.
        if (!f || f->GetGameObject().ActiveInHierarchy() || !f->GetTransform().Parent()) continue;
        const float d = (f->GetTransform().Position() - point).SqrMagnitude();
        if (d <= reach * reach) byDistance.emplace_back(d, f);
    }
    std::stable_sort(byDistance.begin(), byDistance.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<VoxelFragment*> chosen;
    for (int sum = 0; sum < budget && chosen.size() < byDistance.size();) {
        VoxelFragment* f = byDistance[chosen.size()].second;
        chosen.push_back(f);
        sum += inFragments ? 1 : static_cast<int>(f->fragment.size());
    }
    ReleaseInStages(chosen, point, normal);
}

struct VoxelObject::ReleaseWave {
    std::vector<engine::Ref<VoxelFragment>> fragments;
    size_t next = 0;
    std::vector<size_t> stageEnds;  // where each stage stops in fragments
    size_t stage = 0;
    Vector3 normal;
    uint32_t group = 0;
    int released = 0;
};

void VoxelObject::ReleaseInStages(const std::vector<VoxelFragment*>& fragments, const Vector3& point,
                                  const Vector3& normal) {
    std::vector<std::pair<float, engine::Ref<VoxelFragment>>> order;
    order.reserve(fragments.size());
    for (VoxelFragment* f : fragments) order.emplace_back((f->GetTransform().Position() - point).SqrMagnitude(), f);
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // Every cell leaves the grid now, so the hit's rebuild and destroyed share cover the whole blast;
    // only the bodies wait for their step.
    for (const auto& [d, ref] : order) TakeFragment(*ref.Get());
    const uint32_t group = engine::Physics::Get().NewPassThroughGroup();
    if (ReleaseStageCount(static_cast<int>(order.size())) == 1) {
        int released = 0;
        for (const auto& [d, ref] : order) LaunchFragment(*ref.Get(), normal, group, released++);
        return;
    }
    auto wave = std::make_shared<ReleaseWave>();
    wave->fragments.reserve(order.size());
    for (auto& [d, ref] : order) wave->fragments.push_back(std::move(ref));
    const int total = static_cast<int>(wave->fragments.size());
    const int stages = ReleaseStageCount(total);
    const int perStage = (total + stages - 1) / stages;
    for (size_t i = perStage; i < wave->fragments.size(); i += size_t(perStage)) wave->stageEnds.push_back(i);
    wave->stageEnds.push_back(wave->fragments.size());
    if (stages == kReleaseMaxStages) {
        // Nearest first still; a stage is full at perStage bodies' room. The outer edge weighs less where
        // it is too wide to fit the longest wave at its full weight.
        std::vector<bool> outer;
        outer.reserve(wave->fragments.size());
        for (const auto& ref : wave->fragments) outer.push_back(TouchesKeptCell(*ref.Get()));
        std::vector<size_t> weighted;
        for (int w = kOuterFragmentWeight; w > 1; --w) {
            weighted.clear();
            int room = 0;
            for (size_t i = 0; i < outer.size(); ++i) {
                const int weight = outer[i] ? w : 1;
                if (room > 0 && room + weight > perStage) {
                    weighted.push_back(i);
                    room = 0;
                }
                room += weight;
            }
            weighted.push_back(wave->fragments.size());
            if (weighted.size() <= size_t(kReleaseMaxStages + kReleaseOuterStages)) {
                wave->stageEnds = std::move(weighted);
                break;
            }
        }
    }
    wave->normal = normal;
    wave->group = group;
    _waves.push_back(wave);
    StartRoutine(LaunchInStages(std::move(wave)));
}


bool VoxelObject::LaunchStage(ReleaseWave& wave, bool everything) {
    const size_t end = everything || wave.stage >= wave.stageEnds.size() ? wave.fragments.size()
                                                                          : wave.stageEnds[wave.stage++];
    for (; wave.next < end; ++wave.next)
        // One destroyed meanwhile is gone.
        if (VoxelFragment* f = wave.fragments[wave.next].Get()) LaunchFragment(*f, wave.normal, wave.group, wave.released++);
    return wave.next < wave.fragments.size();
}

engine::Routine VoxelObject::LaunchInStages(std::shared_ptr<ReleaseWave> wave) {
    while (LaunchStage(*wave, false)) co_await engine::NextFixedStep();
    std::erase(_waves, wave);
}

int VoxelObject::ReleaseStageCount(int fragments) {
    if (fragments <= kReleaseStageBodies) return 1;
    return std::min(kReleaseMaxStages, (fragments + kReleaseStageBodies - 1) / kReleaseStageBodies);
}

bool VoxelObject::TouchesKeptCell(const VoxelFragment& fragment) const {
    const int cells = _data.CellCount();
    for (int index : fragment.fragment) {
        if (index < 0 || index >= cells) continue;
        const Int3 c = _data.To3D(index);
        for (int axis = 0; axis < 3; ++axis)
            for (int step : {-1, 1}) {
                Int3 n = c;
                n[axis] += step;
                if (n[axis] >= 0 && n[axis] < _data.Size[axis] && _data.Blocks->IsActive(_data.To1D(n.x, n.y, n.z)))
                    return true;
            }
    }
    return false;
}

void VoxelObject::TakeFragment(VoxelFragment& fragment) {
    const int cells = _data.CellCount();
    for (int index : fragment.fragment)
        if (index >= 0 && index < cells) _data.Blocks->SetActive(index, false);
    engine::GameObject& object = fragment.GetGameObject();
    object.GetTransform().SetParent(nullptr, true);
    SetLooseLayer(object);
}

void VoxelObject::LaunchFragment(VoxelFragment& fragment, const Vector3& normal, uint32_t group, int order) {
    const int cells = _data.CellCount();
    engine::GameObject& object = fragment.GetGameObject();
    if (auto* body = object.GetComponent<engine::Rigidbody>())
        body->SetPassThrough(group, kReleasePassSteps + order % kReleasePassSpread);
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

void VoxelObject::PutFragmentsBack() {
    engine::GameObject* holder = _fragmentParent.Get();
    for (const auto& ref : _fragmentsT) {
        VoxelFragment* fragment = ref.Get();
        if (!fragment || fragment->voxOrigin.Get() != this) continue;
        if (holder) fragment->GetTransform().SetParent(&holder->GetTransform(), true);
        fragment->ResetFrag();
    }
}

}  // namespace Shardwell
