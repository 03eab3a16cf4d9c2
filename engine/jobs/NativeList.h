/*
 * A growable array of plain data on the NativeMemory heap. Add, AddRange and Resize raise the
 * capacity through Reserve or Grow, and Grow is where a block is obtained or enlarged. One list
 * owns the block at a time: moving passes it to another list, ToArray passes it to a NativeArray,
 * and Dispose frees it. Pointers, references and spans taken from the list hold only until it next
 * grows, is disposed or hands its block over.
 */
#pragma once
// A growable buffer that owns its memory; the job-side counterpart of std::vector for plain data.
// Dispose is idempotent and the destructor disposes.

#include "engine/jobs/Allocator.h"
#include "engine/jobs/NativeArray.h"
#include "engine/jobs/NativeMemory.h"

#include <cassert>
#include <cstdlib>
#include <cstring>
#include <new>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

template <typename T>
class NativeList {
    // Elements are relocated by realloc, copied by memcpy and dropped without a destructor call,
    // which is valid only for trivial types.
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>,
                  "native buffers hold plain data only");

public:
    // A default list is not created, and growing it trips the assert in Grow; it can take over
    // another list by move assignment.
    NativeList() = default;
    explicit NativeList(Allocator allocator, int initialCapacity = 0)
        : _allocator(allocator), _created(true) {
        if (initialCapacity > 0) Reserve(initialCapacity);
    }
    ~NativeList() { Dispose(); }

    NativeList(const NativeList&) = delete;
    NativeList& operator=(const NativeList&) = delete;
    // The member initialisers run first, so the Dispose inside the assignment sees a null buffer.
    NativeList(NativeList&& other) noexcept { *this = std::move(other); }
    NativeList& operator=(NativeList&& other) noexcept {
        // Without this test a self-move would free the buffer it is about to keep.
        if (this != &other) {
            Dispose();
            _data = std::exchange(other._data, nullptr);
            _length = std::exchange(other._length, 0);
            _capacity = std::exchange(other._capacity, 0);
            _allocator = other._allocator;
            _created = std::exchange(other._created, false);
        }
        return *this;
    }

    bool IsCreated() const { return _created; }
    int Length() const { return _length; }
    int Capacity() const { return _capacity; }
    Allocator GetAllocator() const { return _allocator; }

    void Dispose() {
        // Free ignores null, which is what makes a second Dispose harmless.
        NativeMemory::Free(_data);
        _data = nullptr;
        _length = 0;
        _capacity = 0;
        _created = false;
    }

    void Add(const T& value) {
        if (_length == _capacity) Grow(_length + 1);
        _data[_length++] = value;
    }
    void AddRange(std::span<const T> values) {
        // An empty span may carry a null pointer, and so may a list that has not grown yet; memcpy
        // must get neither, even for zero bytes.
        if (values.empty()) return;
        Reserve(_length + static_cast<int>(values.size()));
        std::memcpy(_data + _length, values.data(), values.size_bytes());
        _length += static_cast<int>(values.size());
    }
    // Keeps the block and its capacity, so refilling to the same length allocates nothing.
    void Clear() { _length = 0; }
    // Growing leaves the new elements unset, for a caller about to write them all.
    void Resize(int length) {
        assert(length >= 0);
        // Reserve ignores a smaller capacity, so shrinking only lowers the length.
        Reserve(length);
        _length = length;
    }

    void Reserve(int capacity) {
        if (capacity > _capacity) Grow(capacity);
    }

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
    std::vector<T> ToVector() const { return std::vector<T>(_data, _data + _length); }
    // Hands the contents to an array without copying them; the list is disposed.
    NativeArray<T> ToArray() {
        NativeArray<T> out;
        // Clearing the pointer before Dispose leaves Dispose nothing to free, so the block lives
        // on in the array, spare capacity included.
        out._data = std::exchange(_data, nullptr);
        out._length = std::exchange(_length, 0);
        out._allocator = _allocator;
        out._created = true;
        Dispose();
        return out;
    }

private:
    void Grow(int minimum) {
        assert(_created && "list used after Dispose");
        _created = true;
        // Doubling keeps repeated Add cheap: capacity goes 0, 8, 16, 32. A larger request wins, so
        // capacity 8 asked for 40 becomes 40, not 16.
        size_t next = _capacity < 8 ? 8 : static_cast<size_t>(_capacity) * 2;
        if (next < static_cast<size_t>(minimum)) next = static_cast<size_t>(minimum);
        // Reallocate throws on failure before the assignment, so the list still holds its old
        // block and capacity.
        _data = static_cast<T*>(NativeMemory::Reallocate(_data, next * sizeof(T)));
        _capacity = static_cast<int>(next);
    }

    T* _data = nullptr;
    int _length = 0;
    int _capacity = 0;
    // Carried along on moves and into ToArray; the memory comes from NativeMemory whatever its
    // value.
    Allocator _allocator = Allocator::Persistent;
    bool _created = false;
};

}  // namespace engine
