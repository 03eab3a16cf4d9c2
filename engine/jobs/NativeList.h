#pragma once
// A growable buffer that owns its memory; the job-side counterpart of std::vector for plain data.
// Dispose is idempotent and the destructor disposes.

#include "engine/jobs/Allocator.h"
#include "engine/jobs/NativeArray.h"
#include "engine/jobs/NativeBuffer.h"
#include "engine/jobs/NativeMemory.h"

#include <cassert>
#include <cstring>
#include <span>
#include <utility>
#include <vector>

namespace engine {

template <typename T>
class NativeList : public NativeBuffer<T> {
    using Base = NativeBuffer<T>;
    using Base::_data;
    using Base::_length;

public:
    NativeList() = default;
    explicit NativeList(Allocator allocator, int initialCapacity = 0) : Base(allocator, true) {
        if (initialCapacity > 0) Reserve(initialCapacity);
    }

    NativeList(NativeList&& other) noexcept
        : Base(std::move(other)), _capacity(std::exchange(other._capacity, 0)) {}
    NativeList& operator=(NativeList&& other) noexcept {
        if (this != &other) {
            Base::operator=(std::move(other));
            _capacity = std::exchange(other._capacity, 0);
        }
        return *this;
    }

    int Capacity() const { return _capacity; }

    void Dispose() {
        Base::Dispose();
        _capacity = 0;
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

    std::vector<T> ToVector() const { return std::vector<T>(_data, _data + _length); }
    // Hands the contents to an array without copying them; the list is disposed.
    NativeArray<T> ToArray() {
        NativeArray<T> out(std::exchange(_data, nullptr), std::exchange(_length, 0), this->_allocator);
        Dispose();
        return out;
    }

private:
    void Grow(int minimum) {
        assert(this->_created && "list used after Dispose");
        this->_created = true;
        size_t next = _capacity < 8 ? 8 : static_cast<size_t>(_capacity) * 2;
        if (next < static_cast<size_t>(minimum)) next = static_cast<size_t>(minimum);
        _data = static_cast<T*>(NativeMemory::Reallocate(_data, next * sizeof(T)));
        _capacity = static_cast<int>(next);
    }

    int _capacity = 0;
};

}  // namespace engine
