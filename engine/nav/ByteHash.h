#pragma once
// FNV-1a over raw bytes: stable across runs and machines, so it can name cache files. Floats hash
// by bit pattern, which is what a cache key wants.

#include <cstddef>
#include <cstdint>

namespace engine {

struct ByteHash {
    static constexpr uint64_t kSeed = 14695981039346656037ull;
    static uint64_t Add(uint64_t hash, const void* data, size_t size) {
        auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i) {
            hash ^= p[i];
            hash *= 1099511628211ull;
        }
        return hash;
    }
};

}  // namespace engine
