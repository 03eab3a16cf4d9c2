/*
 * Keeps the block pointer, length and created flag behind the array and list types, which allocate
 * and fill the block while this base gives access and frees it. Deleted copies and a move that
 * empties its source leave one owner per block.
 */
#pragma once
// What NativeArray and NativeList share: plain data in memory the buffer owns, handed to jobs without
// copies. Dispose is idempotent and the destructor disposes; moving transfers ownership. Not used alone.

#include "engine/jobs/Allocator.h"
#include "engine/jobs/NativeMemory.h"

#include <cassert>
#include <span>
#include <type_traits>
#include <utility>

namespace engine {

template <typename T>
class NativeBuffer {
    // Growing and copying move raw bytes, and Dispose runs no element destructors, so T must allow
    // both.
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>,
                  "native buffers hold plain data only");

public:
    NativeBuffer(const NativeBuffer&) = delete;
    NativeBuffer& operator=(const NativeBuffer&) = delete;

    bool IsCreated() const { return _created; }
    int Length() const { return _length; }
    Allocator GetAllocator() const { return _allocator; }

    void Dispose() {
        NativeMemory::Free(_data);
        _data = nullptr;
        _length = 0;
        _created = false;
    }

    // Checked against the length, not a list's capacity: with 3 elements, index 3 fails even when
    // 8 slots are reserved.
    T& operator[](int index) {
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

protected:
    NativeBuffer() = default;
    NativeBuffer(Allocator allocator, bool created) : _allocator(allocator), _created(created) {}
    ~NativeBuffer() { Dispose(); }
    // Members already hold their defaults here, so the Dispose inside the assignment finds a null
    // block, not garbage.
    NativeBuffer(NativeBuffer&& other) noexcept { *this = std::move(other); }
    NativeBuffer& operator=(NativeBuffer&& other) noexcept {
        // A self-move must be skipped, or Dispose would free the block about to be taken.
        if (this != &other) {
            Dispose();
            _data = std::exchange(other._data, nullptr);
            _length = std::exchange(other._length, 0);
            _allocator = other._allocator;
            _created = std::exchange(other._created, false);
        }
        return *this;
    }

    T* _data = nullptr;
    int _length = 0;
    Allocator _allocator = Allocator::Persistent;
    // Separate from the pointer because a created buffer of length 0 can have a null block.
    bool _created = false;
};

}  // namespace engine
