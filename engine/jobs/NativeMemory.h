#pragma once
// The heap behind native buffers. Large blocks are kept for reuse when freed, a few at a time: a mesh job
// that fills fresh megabytes every build spends more on the kernel handing out zeroed pages than on the
// work. Blocks asked for zeroed (calloc) are never taken from the kept ones, so a big, sparsely used zeroed
// buffer still costs only what is touched. Thread-safe. Sanitizer builds keep nothing, so use after free
// stays visible.

#include <cstddef>

namespace engine {

class NativeMemory {
  public:
    // Never nullptr for bytes > 0 (throws std::bad_alloc); nullptr for 0.
    static void* Allocate(size_t bytes, bool zeroed);
    // Keeps the first bytes of the block; p may be nullptr.
    static void* Reallocate(void* p, size_t bytes);
    static void Free(void* p);

    // Blocks of at least this size are kept when freed.
    static constexpr size_t kKeepFrom = size_t(256) << 10;
    // Kept blocks and bytes (for tests; 0 in sanitizer builds).
    static size_t KeptBlocks();
    static size_t KeptBytes();
    // Frees every kept block.
    static void Trim();
};

}  // namespace engine
