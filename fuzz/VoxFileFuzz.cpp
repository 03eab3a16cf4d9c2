// libFuzzer target: the .vox reader, and for small models the grid conversion and the mesher behind it.
// Whatever the bytes, reading must end in a file or an error, never a crash; a file read must write back
// and read again to the same models; every model the reader accepts must convert and mesh.

#include "game/voxel/Mesher.h"
#include "game/voxel/VoxToVoxelData.h"

#include "engine/core/Log.h"
#include "engine/data/VoxFile.h"
#include "engine/jobs/JobSystem.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>

namespace {

[[noreturn]] void Fail(const char* what, const std::string& detail) {
    std::fprintf(stderr, "%s: %s\n", what, detail.c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetConsoleEnabled(false);
    engine::JobSystem::SetInlineMode(true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    auto file = engine::VoxFile::Parse(std::span<const uint8_t>(data, size), "fuzz.vox", error);
    if (!file) {
        if (error.rfind("fuzz.vox: ", 0) != 0) Fail("error without the file name", error);
        return 0;
    }
    auto bytes = file->Serialize(error);
    if (!bytes) Fail("an accepted file does not write back", error);
    auto again = engine::VoxFile::Parse(*bytes, "again.vox", error);
    if (!again || again->models != file->models || again->palette != file->palette)
        Fail("write and read again differ", error);

    for (int m = 0; m < static_cast<int>(file->models.size()); ++m) {
        const engine::VoxModel& model = file->models[size_t(m)];
        if (int64_t(model.sizeX) * model.sizeY * model.sizeZ > 32 * 32 * 32) continue;
        auto grid = Shardwell::VoxToVoxelData::GenerateVoxelData(*file, m, &error);
        if (!grid) Fail("an accepted model does not convert", error);
        Shardwell::Mesher mesher;
        mesher.Start(*grid, Shardwell::MeshMode::Safe, engine::Allocator::TempJob);
        auto mesh = mesher.Take(false);
        if (!mesh) Fail("an accepted model does not mesh", "");
        if (mesh->IsEmpty() != (grid->Blocks->ActiveCount() == 0)) Fail("mesh and grid disagree", "");
    }
    return 0;
}
