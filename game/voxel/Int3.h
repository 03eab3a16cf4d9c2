#pragma once
// Three 32-bit integers: a grid size or a cell position, indexed 0, 1, 2 for x, y, z.

#include <cassert>

namespace Shardwell {

struct Int3 {
    int x = 0, y = 0, z = 0;

    constexpr int operator[](int i) const {
        assert(i >= 0 && i < 3);
        return i == 0 ? x : (i == 1 ? y : z);
    }
    constexpr int& operator[](int i) {
        assert(i >= 0 && i < 3);
        return i == 0 ? x : (i == 1 ? y : z);
    }
    constexpr bool operator==(const Int3&) const = default;
};

}  // namespace Shardwell
