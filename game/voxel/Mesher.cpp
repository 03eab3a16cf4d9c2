#include "game/voxel/Mesher.h"

#include "game/voxel/MeshInput.h"
#include "game/voxel/VoxelMeshParts.h"
#include "game/voxel/VoxelRenderJob.h"
#include "game/voxel/VoxelRenderJobSafe.h"

#include "engine/core/Log.h"
#include "engine/jobs/JobSystem.h"

#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <exception>
#include <limits>
#include <stdexcept>

namespace Shardwell {

// One variant's buffers and jobs; the input, the handle and the failure rules are the mesher's.
class Mesher::Variant {
public:
    virtual ~Variant() = default;
    // Sizes the buffers for the input; may throw.
    virtual void Prepare(MeshInput& input, engine::Allocator allocator) = 0;
    // Schedules the input's copy, the meshing and the assembly; the handle of the last job.
    virtual engine::JobHandle Schedule(MeshInput& input, bool spread) = 0;
    virtual bool HoldsBuffers() const = 0;
    // After the jobs: why their mesh cannot be used; empty when it can.
    virtual std::string Fault() const { return {}; }
    virtual VoxelMeshData TakeMesh() = 0;
    // The mesh's bounds when the jobs worked them out already.
    virtual std::optional<engine::Bounds> KnownBounds() const { return std::nullopt; }
    // Runs work the jobs have not claimed yet on the calling thread (the main thread's share).
    virtual void Help() {}
    virtual void Release() = 0;
};

namespace {

// Normal and Fast: quads kept in the cache (or claimed in a shared array), then assembled on the workers.
class QuadVariant final : public Mesher::Variant {
public:
    // Normal: one index per axis. Fast: one per slice.
    enum class Split { ByAxis, BySlice };
    explicit QuadVariant(Split split) : _split(split) {}

    void Prepare(MeshInput& input, engine::Allocator allocator) override {
        _job.blocks = &input;
        _job.chunkSize = input.Size();
        // Quads that stay in the cache are read in place; others are copied into the array. Only slots
        // below the counter are ever read, so the array is not cleared.
        const bool inPlace = input.QuadsStay();
        _job.quads = engine::NativeArray<MeshQuad>(inPlace ? 0 : input.QuadCapacity(), allocator,
                                                   engine::NativeArrayOptions::UninitializedMemory);
        _job.quadIndex = engine::NativeArray<int>(1, allocator);
        _job.runs.assign(inPlace ? size_t(input.SliceCount()) : 0, SliceRun{});
        _job.slicesLeft.store(input.SliceCount(), std::memory_order_relaxed);
        _job.mesh = VoxelMeshData();
    }

    engine::JobHandle Schedule(MeshInput& input, bool spread) override {
        VoxelRenderJob* job = &_job;
        // The cache's copy (when one is due) runs on workers first, not on the main thread.
        engine::JobHandle copied = input.ScheduleCopy(spread);
        if (!spread) {
            // One worker: the whole build is one job, no stage waits for another.
            _job.SetChunks(1);
            const bool byAxis = _split == Split::ByAxis;
            const int slices = input.SliceCount();
            return engine::JobSystem::Schedule(
                [job, byAxis, slices] {
                    if (byAxis)
                        for (int axis = 0; axis < 3; ++axis) job->Execute(axis);
                    else
                        for (int k = 0; k < slices; ++k) job->ExecuteSlice(k);
                    job->PrepareMesh();
                    job->AssembleChunk(0);
                },
                copied);
        }
        // Spread: enough chunks for every worker twice over, each sized from the real quad count.
        const int workers = std::max(1, engine::JobSystem::WorkerCount());
        _job.SetChunks(2 * workers);
        if (!job->runs.empty() || _split == Split::BySlice) {
            // Slices in batches that balance over the workers; the task that meshes the last slice sizes the
            // mesh and runs the assembly right there, its chunks taken by idle workers at once: one stage.
            const int count = input.SliceCount();
            const int batch = _split == Split::BySlice && job->runs.empty()
                                  ? kFastBatch
                                  : std::max(1, count / (4 * workers));
            return engine::JobSystem::ScheduleParallelFor(
                count, batch, [job](int k) { job->ExecuteSliceCounted(k); }, copied);
        }
        // Normal on the plain path: one task per axis, then the assembly.
        engine::JobHandle meshed = engine::JobSystem::ScheduleParallelFor(
            3, 1,
            [job](int axis) {
                job->Execute(axis);
                if (job->slicesLeft.fetch_sub(job->chunkSize[axis] + 1, std::memory_order_acq_rel) ==
                    job->chunkSize[axis] + 1)
                    job->PrepareMesh();
            },
            copied);
        return engine::JobSystem::ScheduleParallelFor(
            job->assemblyChunks, 1, [job](int chunk) { job->AssembleChunk(chunk); }, meshed);
    }

    bool HoldsBuffers() const override { return _job.quadIndex.IsCreated(); }

    std::string Fault() const override {
        if (_job.runs.empty() && _job.quadIndex[0] > _job.quads.Length())
            return fmt::format("{} quads do not fit the quad array of {}", _job.quadIndex[0],
                               _job.quads.Length());
        if (!_job.runs.empty() && !_job.mesh.vertices.IsCreated())
            return "more quads than one mesh can index";
        return {};
    }

    VoxelMeshData TakeMesh() override { return std::move(_job.mesh); }
    std::optional<engine::Bounds> KnownBounds() const override { return _job.Bounds(); }

    void Release() override {
        _job.blocks = nullptr;
        _job.quads.Dispose();
        _job.quadIndex.Dispose();
        _job.runs.clear();
        _job.mesh = VoxelMeshData();
    }

private:
    static constexpr int kFastBatch = 64;

    Split _split;
    VoxelRenderJob _job;
};

// Safe: one job appending to growable lists.
class ListVariant final : public Mesher::Variant {
public:
    void Prepare(MeshInput& input, engine::Allocator allocator) override {
        _job.blocks = &input;
        _job.modelSize = input.Size();
        _job.vertices = engine::NativeList<engine::Vector3>(allocator);
        _job.triangles = engine::NativeList<uint32_t>(allocator);
        _job.uvs = engine::NativeList<engine::Vector2>(allocator);
        _job.colors = engine::NativeList<engine::Color>(allocator);
        _job.normals = engine::NativeList<engine::Vector3>(allocator);
        _job.boundsKnown = false;
    }

    engine::JobHandle Schedule(MeshInput& input, bool) override {
        VoxelRenderJobSafe* job = &_job;
        // The cache's copy (when one is due) runs on the worker before the meshing, not on the main thread.
        engine::JobHandle copied = input.ScheduleCopy(false);
        return engine::JobSystem::Schedule([job] { job->Execute(); }, copied);
    }

    bool HoldsBuffers() const override { return _job.vertices.IsCreated(); }
    std::optional<engine::Bounds> KnownBounds() const override {
        return _job.boundsKnown ? std::optional<engine::Bounds>(_job.bounds) : std::nullopt;
    }

    VoxelMeshData TakeMesh() override {
        VoxelMeshData mesh;
        mesh.vertices = _job.vertices.ToArray();
        mesh.triangles = _job.triangles.ToArray();
        mesh.colors = _job.colors.ToArray();
        mesh.uvs = _job.uvs.ToArray();
        mesh.normals = _job.normals.ToArray();
        return mesh;
    }

    void Release() override {
        _job.blocks = nullptr;
        _job.vertices.Dispose();
        _job.triangles.Dispose();
        _job.uvs.Dispose();
        _job.colors.Dispose();
        _job.normals.Dispose();
    }

private:
    VoxelRenderJobSafe _job;
};

// Parts (fast path only): one task per band of slices meshes the band and, when any of its slices changed
// since its part was made, makes the part again; otherwise the part the grid's cache kept stands.
class PartsVariant final : public Mesher::Variant {
public:
    explicit PartsVariant(bool use32BitInt) : _use32BitInt(use32BitInt) {}

    void Prepare(MeshInput& input, engine::Allocator) override {
        _input = &input;
        _bands.clear();
        const Int3 size = input.Size();
        for (int d = 0; d < 3; ++d)
            for (int band = 0; band * kBand < size[d] + 1; ++band) _bands.push_back({d, band});
        _parts.assign(_bands.size(), nullptr);
        _rebuilt.assign(_bands.size(), 0);
        input.Cache()->PrepareParts(kBand);
        _prepared = true;
    }

    engine::JobHandle Schedule(MeshInput& input, bool spread) override {
        PartsVariant* self = this;
        engine::JobHandle copied = input.ScheduleCopy(spread);
        const int count = int(_bands.size());
        if (spread) {
            // Lanes claim bands as they get to them (bands differ a lot in size); the main thread may too.
            _nextBand.store(0, std::memory_order_relaxed);
            _lanes = true;
            _copied = copied;
            const int workers = std::max(1, engine::JobSystem::WorkerCount());
            return engine::JobSystem::ScheduleParallelFor(
                std::min(workers, count), 1, [self](int) { self->RunLane(); }, copied);
        }
        return engine::JobSystem::Schedule(
            [self, count] {
                for (int i = 0; i < count; ++i) self->BuildBand(i);
            },
            copied);
    }

    bool HoldsBuffers() const override { return _prepared; }

    void Help() override {
        if (!_lanes || !_input) return;
        _copied.Complete();
        if (_copied.Failed()) return;
        try {
            RunLane();
        } catch (const std::exception& e) {
            _helpError = e.what();
        }
    }

    std::optional<VoxelMeshParts> TakeParts() {
        if (!_helpError.empty()) throw std::runtime_error(_helpError);
        VoxelMeshParts out;
        out.parts = std::move(_parts);
        out.rebuilt = std::move(_rebuilt);
        bool any = false;
        for (const auto& part : out.parts) {
            if (!part) throw std::runtime_error("a mesh part was not made");
            if (part->IsEmpty()) continue;
            if (any)
                out.bounds.Encapsulate(part->bounds);
            else
                out.bounds = part->bounds;
            any = true;
        }
        _prepared = false;
        return out;
    }

    VoxelMeshData TakeMesh() override {
        std::optional<VoxelMeshParts> parts = TakeParts();
        return parts->Join(_use32BitInt);
    }

    void Release() override {
        _lanes = false;
        _copied = {};
        _helpError.clear();
        _input = nullptr;
        _parts.clear();
        _rebuilt.clear();
        _prepared = false;
    }

private:
    static constexpr int kBand = VoxelMeshParts::kBandSlices;

    bool Fits(const VoxelMeshData& part) const {
        if (_use32BitInt) return part.indexFormat == IndexFormat::UInt32;
        return part.indexFormat == IndexFormat::UInt16 || part.VertexCount() > VoxelMeshData::kMax16BitVertices;
    }

    void RunLane() {
        const int count = int(_bands.size());
        for (int i = _nextBand.fetch_add(1, std::memory_order_relaxed); i < count;
             i = _nextBand.fetch_add(1, std::memory_order_relaxed))
            BuildBand(i);
    }

    void BuildBand(int i) {
        const auto [d, band] = _bands[size_t(i)];
        MeshCache& cache = *_input->Cache();
        const int first = band * kBand - 1, end = std::min(first + kBand, _input->Size()[d]);
        std::span<const PackedQuad> slices[kBand];
        int count = 0;
        for (int s = first; s < end; ++s) {
            slices[s - first] = _input->MeshPackedSlice(d, s);
            count += int(slices[s - first].size());
        }
        MeshCache::Part& kept = cache.BandPart(d, band);
        if (!cache.TakeBandChanges(d, band, kBand) && kept && Fits(*kept)) {
            _parts[size_t(i)] = kept;
            return;
        }
        VoxelMeshData part = VoxelMeshData::Allocate(count);
        const std::span<const engine::Color> palette = _input->Palette();
        const float inf = std::numeric_limits<float>::infinity();
        engine::Vector3 lo{inf, inf, inf}, hi{-inf, -inf, -inf};
        uint32_t q = 0;
        for (int s = first; s < end; ++s) {
            const std::span<const PackedQuad> quads = slices[s - first];
            VoxelMeshData::WritePacked(quads.data(), int(quads.size()), d, s, palette.data(), q,
                                       part.vertices.Data(), part.normals.Data(), part.triangles.Data(),
                                       part.colors.Data(), part.uvs.Data(), lo, hi);
            q += uint32_t(quads.size());
        }
        engine::Bounds bounds;
        bounds.SetMinMax(lo, hi);
        part.Finish(_use32BitInt, &bounds);
        kept = std::make_shared<const VoxelMeshData>(std::move(part));
        _parts[size_t(i)] = kept;
        _rebuilt[size_t(i)] = 1;
    }

    struct Band {
        int d, band;
    };
    bool _use32BitInt;
    MeshInput* _input = nullptr;
    std::vector<Band> _bands;
    std::vector<std::shared_ptr<const VoxelMeshData>> _parts;
    std::vector<uint8_t> _rebuilt;
    bool _prepared = false;
    std::atomic<int> _nextBand{0};
    bool _lanes = false;
    engine::JobHandle _copied;
    std::string _helpError;
};

std::unique_ptr<Mesher::Variant> MakeVariant(MeshMode mode) {
    switch (mode) {
    case MeshMode::Normal:
        return std::make_unique<QuadVariant>(QuadVariant::Split::ByAxis);
    case MeshMode::Fast:
        return std::make_unique<QuadVariant>(QuadVariant::Split::BySlice);
    case MeshMode::Safe:
        break;
    }
    return std::make_unique<ListVariant>();
}

}  // namespace

Mesher::Mesher() = default;

Mesher::~Mesher() { Dispose(); }

void Mesher::Start(const VoxelData& grid, MeshMode mode, engine::Allocator allocator, bool spread) {
    StartWith(grid, mode, allocator, spread, std::nullopt);
}

void Mesher::StartParts(const VoxelData& grid, engine::Allocator allocator, bool spread, bool use32BitInt) {
    StartWith(grid, MeshMode::Fast, allocator, spread, use32BitInt);
}

void Mesher::StartWith(const VoxelData& grid, MeshMode mode, engine::Allocator allocator, bool spread,
                       std::optional<bool> parts) {
    Dispose();
    _handle = {};
    _error.clear();
    _slicesMeshed = 0;
    _taken = false;
    _parts = false;
    _use32BitInt = parts.value_or(false);
    _variant.reset();
    try {
        _input = std::make_unique<MeshInput>(grid, allocator, MeshInput::Path::Fast, true);
        if (!_input->IsValid()) {
            _error = _input->Error();
            _input.reset();
            _variant = MakeVariant(mode);
            return;
        }
        // Parts need the cache; on the plain path the whole mesh becomes one part.
        _parts = parts.has_value() && _input->QuadsStay();
        _variant = _parts ? std::make_unique<PartsVariant>(*parts) : MakeVariant(mode);
        _variant->Prepare(*_input, allocator);
    } catch (const std::exception& e) {
        _error = e.what();
        _input.reset();
        return;
    }
    _handle = _variant->Schedule(*_input, spread);
}

void Mesher::Help() {
    if (_variant && _input && !_taken && !_handle.IsCompleted()) _variant->Help();
}

std::optional<VoxelMeshParts> Mesher::TakeParts() {
    if (!_parts) {
        std::optional<VoxelMeshData> whole = Take(_use32BitInt);
        if (!whole) return std::nullopt;
        VoxelMeshParts out;
        out.bounds = whole->bounds;
        out.parts.push_back(std::make_shared<const VoxelMeshData>(std::move(*whole)));
        out.rebuilt.push_back(1);
        return out;
    }
    Help();
    _handle.Complete();
    if (_input && _handle.Failed()) _input->Discard();
    if (_input) _slicesMeshed = _input->SlicesMeshed();
    std::string error = _error;
    if (error.empty() && _taken) error = "the mesh was already taken";
    if (error.empty() && _handle.Failed()) error = "the mesh job failed";
    if (error.empty() && !HoldsBuffers()) error = "no mesh was started";
    if (error.empty()) {
        try {
            std::optional<VoxelMeshParts> parts = static_cast<PartsVariant&>(*_variant).TakeParts();
            _taken = true;
            _input.reset();
            return parts;
        } catch (const std::exception& e) {
            error = e.what();
            if (_input) _input->Discard();
        }
    }
    _input.reset();
    if (_variant) _variant->Release();
    engine::Log::Error("ERROR BUILDING MESH! \n{}", error);
    return std::nullopt;
}

std::optional<VoxelMeshData> Mesher::Take(bool use32BitInt) {
    Help();
    _handle.Complete();
    if (_input && _handle.Failed()) _input->Discard();
    if (_input) _slicesMeshed = _input->SlicesMeshed();
    _input.reset();
    std::string error = _error;
    if (error.empty() && _taken) error = "the mesh was already taken";
    if (error.empty() && _handle.Failed()) error = "the mesh job failed";
    if (error.empty() && !HoldsBuffers()) error = "no mesh was started";
    if (error.empty()) error = _variant->Fault();
    if (error.empty()) {
        try {
            const std::optional<engine::Bounds> bounds = _variant->KnownBounds();
            VoxelMeshData mesh = _variant->TakeMesh();
            mesh.Finish(use32BitInt, bounds ? &*bounds : nullptr);
            _taken = true;
            return mesh;
        } catch (const std::exception& e) {
            error = e.what();
        }
    }
    if (_variant) _variant->Release();
    engine::Log::Error("ERROR BUILDING MESH! \n{}", error);
    return std::nullopt;
}

void Mesher::Dispose() {
    _handle.Complete();
    if (_input && _handle.Failed()) _input->Discard();
    _input.reset();
    if (_variant) _variant->Release();
}

bool Mesher::HoldsBuffers() const { return _variant && _variant->HoldsBuffers(); }

}  // namespace Shardwell
