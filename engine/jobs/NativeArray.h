/*
 * Holds one heap block of plain values together with its length and a created flag. The sized
 * constructors get memory through Allocate, and Dispose gives it back, whether called directly, by
 * the destructor or by move assignment. Pointers, spans and iterators handed out are bare views
 * that do not keep the block alive.
 */
#pragma once
// A fixed-length buffer that owns its memory, for handing data to jobs without copies.
// Dispose is idempotent and the destructor disposes; moving transfers ownership.

#include "engine/jobs/Allocator.h"
#include "engine/jobs/NativeMemory.h"

#include <atomic>
#include <cassert>
#include <cstdlib>
#include <cstring>
#include <new>
#include <span>
#include <type_traits>
#include <utility>

namespace engine {

enum class NativeArrayOptions { ClearMemory, UninitializedMemory };

template <typename T>
class NativeArray {
    // Elements are copied with memcpy and freed without running destructors, which is only valid
    // for such types.
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>,
                  "native buffers hold plain data only");

public:
    NativeArray() = default;
    NativeArray(int length, Allocator allocator,
                NativeArrayOptions options = NativeArrayOptions::ClearMemory) {
        Allocate(length, allocator, options);
    }
    NativeArray(std::span<const T> source, Allocator allocator) {
        // Clearing is skipped because the copy overwrites every byte. An empty source leaves the
        // pointer null, hence the test before memcpy.
        Allocate(static_cast<int>(source.size()), allocator, NativeArrayOptions::UninitializedMemory);
        if (!source.empty()) std::memcpy(_data, source.data(), source.size_bytes());
    }
    ~NativeArray() { Dispose(); }

    NativeArray(const NativeArray&) = delete;
    NativeArray& operator=(const NativeArray&) = delete;
    // The member defaults are set before the body runs, so the assignment's Dispose finds no old
    // block.
    NativeArray(NativeArray&& other) noexcept { *this = std::move(other); }
    NativeArray& operator=(NativeArray&& other) noexcept {
        // Without this test, self-assignment would free the block it is about to keep.
        if (this != &other) {
            Dispose();
            _data = std::exchange(other._data, nullptr);
            _length = std::exchange(other._length, 0);
            _allocator = other._allocator;
            _created = std::exchange(other._created, false);
        }
        return *this;
    }

    // True for a zero-length array too, although its data pointer is null.
    bool IsCreated() const { return _created; }
    int Length() const { return _length; }
    Allocator GetAllocator() const { return _allocator; }

    void Dispose() {
        NativeMemory::Free(_data);
        // Forgetting the block here is what keeps a second Dispose from freeing it again.
        _data = nullptr;
        _length = 0;
        _created = false;
    }

    T& operator[](int index) {
        // Bounds are checked by assert alone, so a build with NDEBUG does no check.
        assert(index >= 0 && index < _length);
        return _data[index];
    }
    const T& operator[](int index) const {
        assert(index >= 0 && index < _length);
        return _data[index];
    }

    T* Data() { return _data; }
    const T* Data() const { return _data; }
    std::span<T> AsSpan() { return {_data, static_cast<size_t>(_length)}; }
    std::span<const T> AsSpan() const { return {_data, static_cast<size_t>(_length)}; }
    T* begin() { return _data; }
    T* end() { return _data + _length; }
    const T* begin() const { return _data; }
    const T* end() const { return _data + _length; }

    // Claims a slot from several workers at once: returns the value before the increment.
    T FetchAndIncrement(int index) requires std::is_integral_v<T> { return FetchAndAdd(index, 1); }
    // Each caller gets a distinct old value for a nonzero delta until the type wraps: two workers
    // adding 1 to a 5 receive 5 and 6, leaving 7. Relaxed order makes only the counter atomic; it
    // does not publish other data written by the workers.
    T FetchAndAdd(int index, T delta) requires std::is_integral_v<T> {
        assert(index >= 0 && index < _length);
        return std::atomic_ref<T>(_data[index]).fetch_add(delta, std::memory_order_relaxed);
    }

private:
    template <typename U>
    friend class NativeList;

    void Allocate(int length, Allocator allocator, NativeArrayOptions options) {
        assert(length >= 0);
        _allocator = allocator;
        // Where asserts are off, a negative length becomes an empty array.
        _length = length < 0 ? 0 : length;
        _created = true;
        size_t bytes = static_cast<size_t>(_length) * sizeof(T);
        // Nothing is allocated for length 0, yet the array already counts as created.
        if (bytes == 0) return;
        // A zeroed large block is fresh zero pages, so a big, sparsely used buffer costs little.
        _data = static_cast<T*>(NativeMemory::Allocate(bytes, options == NativeArrayOptions::ClearMemory));
    }

    T* _data = nullptr;
    int _length = 0;
    Allocator _allocator = Allocator::Persistent;
    bool _created = false;
};

}  // namespace engine
