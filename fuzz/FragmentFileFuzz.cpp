// libFuzzer target: the fragment file parser. The first two bytes choose the grid's cell count, the rest is
// the file. Every cell index parsed must lie inside the grid, and the entries must write back and read again
// the same.

#include "game/voxel/FragmentFile.h"

#include "engine/core/Log.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetConsoleEnabled(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const int cells = int(data[0]) | int(data[1]) << 8;
    std::string_view text(reinterpret_cast<const char*>(data + 2), size - 2);
    std::vector<Shardwell::FragmentEntry> entries = Shardwell::FragmentFile::Parse(text, cells, "fuzz_0.txt");
    std::vector<std::vector<int>> fragments;
    int last = -1;
    for (const auto& e : entries) {
        if (e.cells.empty() || e.number <= last) std::abort();
        last = e.number;
        for (int c : e.cells)
            if (c < 0 || c >= cells) std::abort();
        fragments.push_back(e.cells);
    }
    auto again =
        Shardwell::FragmentFile::Parse(Shardwell::FragmentFile::Format(fragments), cells, "again_0.txt");
    if (again.size() != fragments.size()) std::abort();
    for (size_t i = 0; i < again.size(); ++i)
        if (again[i].cells != fragments[i]) std::abort();
    return 0;
}
