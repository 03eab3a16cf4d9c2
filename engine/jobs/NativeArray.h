#pragma once
// A fixed-length buffer that owns its memory, for handing data to jobs without copies.
// Dispose is idempotent and the destructor disposes; moving transfers ownership.

#include "engine/jobs/Allocator.h"
#include "engine/jobs/NativeBuffer.h"
#include "engine/jobs/NativeMemory.h"

#include <atomic>
#include <cassert>
#include <cstring>
#include <span>
#include <type_traits>

namespace engine {

enum class NativeArrayOptions { ClearMemory, UninitializedMemory };

template <typename T>
class NativeList;

template <typename T>
class NativeArray : public NativeBuffer<T> {
    using NativeBuffer<T>::_data;
    using NativeBuffer<T>::_length;

public:
    NativeArray() = default;
    NativeArray(int length, Allocator allocator,
                NativeArrayOptions options = NativeArrayOptions::ClearMemory) {
        Allocate(length, allocator, options);
    }
    NativeArray(std::span<const T> source, Allocator allocator) {
        Allocate(static_cast<int>(source.size()), allocator, NativeArrayOptions::UninitializedMemory);
        if (!source.empty()) std::memcpy(_data, source.data(), source.size_bytes());
    }
    NativeArray(NativeArray&&) noexcept = default;
    NativeArray& operator=(NativeArray&&) noexcept = default;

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
    friend class NativeList<T>;

    // Takes over a block a list filled.
    NativeArray(T* data, int length, Allocator allocator) : NativeBuffer<T>(allocator, true) {
        _data = data;
        _length = length;
    }

    void Allocate(int length, Allocator allocator, NativeArrayOptions options) {
        assert(length >= 0);
        this->_allocator = allocator;
        _length = length < 0 ? 0 : length;
        this->_created = true;
        size_t bytes = static_cast<size_t>(_length) * sizeof(T);
        if (bytes == 0) return;
        // A zeroed large block is fresh zero pages, so a big, sparsely used buffer costs little.
        _data = static_cast<T*>(NativeMemory::Allocate(bytes, options == NativeArrayOptions::ClearMemory));
    }
};

}  // namespace engine
