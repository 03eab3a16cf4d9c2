#pragma once
// Fragment files: the cut of one model into fragments, packed next to its .vox file as text.
// Entries are separated by ";", entry k is fragment k, and each is a list of flat cell indices separated
// by ",". Written by the offline tool (razor_voxgen), read when a building loads.
//
// Reading is forgiving where files go wrong in practice and strict about indices: blanks around numbers
// are trimmed, entries that are empty or only white space (a line break after the last ";") are skipped
// silently, an entry with a piece that is not an integer is skipped with a warning, and an index outside the
// grid is dropped with a warning (its entry keeps the rest). Nothing in a file can make a read go outside
// the grid.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Shardwell {

struct FragmentEntry {
    int number = 0;          // the entry's place in the file, counting skipped entries
    std::vector<int> cells;  // flat indices, in file order
};

class FragmentFile {
public:
    // Warnings beyond this many per file are counted, not printed.
    static constexpr int kMaxWarnings = 8;

    // The model's fragment file: every ".vox" in voxPath replaced by "_" + modelIndex + ".txt".
    static std::string PathFor(const std::string& voxPath, int modelIndex);

    // name is the file's name for warnings. cellCount is the size of the model's grid.
    static std::vector<FragmentEntry> Parse(std::string_view text, int cellCount, const std::string& name);

    static std::string Format(const std::vector<std::vector<int>>& fragments);
    // How many distinct cells for which `active` holds the entries cover: a whole file covers every
    // active voxel of its model, a file cut short fewer.
    static int CoveredCount(const std::vector<FragmentEntry>& entries, int cellCount,
                            const std::function<bool(int cell)>& active);
};

}  // namespace Shardwell
