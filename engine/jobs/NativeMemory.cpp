/*
 * Wraps malloc, calloc and realloc with a size header in front of each block, and holds on to
 * large freed blocks for reuse. Free offers a block to Keep and returns it to the heap only when
 * refused; Allocate asks TakeKept before malloc unless zeroed memory is wanted. Callers see data
 * pointers, while the helpers and the kept list work on base pointers, 16 bytes lower. One mutex
 * guards the kept list and its byte total.
 */
#include "engine/jobs/NativeMemory.h"

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <vector>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define RAZOR_NATIVE_NO_KEEP 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define RAZOR_NATIVE_NO_KEEP 1
#endif

namespace engine {

namespace {

// Every block starts with its usable size, 16 bytes so the data keeps malloc's alignment.
constexpr size_t kHeader = 16;
constexpr size_t kMaxKeptBlocks = 16;
constexpr size_t kMaxKeptBytes = size_t(64) << 20;

// The byte total must equal the sum of the headers of the listed blocks, so both change under the
// same lock.
struct Kept {
    std::mutex mutex;
    std::vector<void*> blocks;  // bases
    size_t bytes = 0;
};

// Never destroyed: buffers freed by other static objects at exit still find it.
Kept& TheKept() {
    static Kept* kept = new Kept;
    return *kept;
}

size_t& SizeOf(void* base) {
    return *static_cast<size_t*>(base);
}

void* Data(void* base) {
    return static_cast<char*>(base) + kHeader;
}

void* Base(void* data) {
    return static_cast<char*>(data) - kHeader;
}

// A kept block of at least bytes, at most twice that (a far larger one would hold memory for nothing).
void* TakeKept(size_t bytes) {
#ifdef RAZOR_NATIVE_NO_KEEP
    (void)bytes;
    return nullptr;
#else
    if (bytes < NativeMemory::kKeepFrom) return nullptr;
    Kept& kept = TheKept();
    std::lock_guard lock(kept.mutex);
    // The list size stands for "none found", as no valid index reaches it.
    size_t best = kept.blocks.size();
    for (size_t i = 0; i < kept.blocks.size(); ++i) {
        size_t size = SizeOf(kept.blocks[i]);
        // The smallest fitting block wins. For a 300 KiB request a kept 512 KiB block qualifies
        // (half is 256), but a 700 KiB one does not (half is 350).
        if (size >= bytes && size / 2 <= bytes &&
            (best == kept.blocks.size() || size < SizeOf(kept.blocks[best])))
            best = i;
    }
    if (best == kept.blocks.size()) return nullptr;
    void* base = kept.blocks[best];
    // Order in the list has no meaning, so the last entry fills the gap instead of shifting the
    // rest.
    kept.blocks[best] = kept.blocks.back();
    kept.blocks.pop_back();
    kept.bytes -= SizeOf(base);
    return base;
#endif
}

// True means the list now owns the block; on false the caller still has to free it.
bool Keep(void* base) {
#ifdef RAZOR_NATIVE_NO_KEEP
    (void)base;
    return false;
#else
    const size_t size = SizeOf(base);
    if (size < NativeMemory::kKeepFrom) return false;
    Kept& kept = TheKept();
    std::lock_guard lock(kept.mutex);
    // Both limits hold at once: with 60 MiB kept, an 8 MiB block is refused even if few blocks are
    // listed.
    if (kept.blocks.size() >= kMaxKeptBlocks || kept.bytes + size > kMaxKeptBytes) return false;
    kept.blocks.push_back(base);
    kept.bytes += size;
    return true;
#endif
}

}  // namespace

void* NativeMemory::Allocate(size_t bytes, bool zeroed) {
    if (bytes == 0) return nullptr;
    void* base = zeroed ? nullptr : TakeKept(bytes);
    if (!base) {
        base = zeroed ? std::calloc(1, bytes + kHeader) : std::malloc(bytes + kHeader);
        if (!base) throw std::bad_alloc();
        // Written for fresh blocks only. A reused block keeps its own, possibly larger size, so
        // the byte total stays right when it is freed again.
        SizeOf(base) = bytes;
    }
    return Data(base);
}

void* NativeMemory::Reallocate(void* p, size_t bytes) {
    if (!p) return Allocate(bytes, false);
    // Resizing an existing block goes straight to realloc, bypassing the kept list. If it fails,
    // the old block is untouched and still belongs to the caller.
    void* base = std::realloc(Base(p), bytes + kHeader);
    if (!base) throw std::bad_alloc();
    SizeOf(base) = bytes;
    return Data(base);
}

void NativeMemory::Free(void* p) {
    if (!p) return;
    void* base = Base(p);
    if (!Keep(base)) std::free(base);
}

size_t NativeMemory::KeptBlocks() {
    Kept& kept = TheKept();
    std::lock_guard lock(kept.mutex);
    return kept.blocks.size();
}

size_t NativeMemory::KeptBytes() {
    Kept& kept = TheKept();
    std::lock_guard lock(kept.mutex);
    return kept.bytes;
}

void NativeMemory::Trim() {
    Kept& kept = TheKept();
    std::lock_guard lock(kept.mutex);
    for (void* base : kept.blocks) std::free(base);
    kept.blocks.clear();
    kept.bytes = 0;
}

}  // namespace engine
