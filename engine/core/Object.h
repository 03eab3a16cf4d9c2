#pragma once
// Identity shared by game objects and components: a slot in one process-wide table plus a
// generation, so handles (Ref<T>) can tell a live object from a destroyed one without owning it.

#include <cstdint>

namespace engine {

struct ObjectHandle {
    uint32_t index = 0;       // 0 is never a live slot
    uint32_t generation = 0;
    bool operator==(const ObjectHandle&) const = default;
    bool IsNull() const { return index == 0; }
};

class Object;

// One entry of the process-wide object table: the object living there, and how many have lived there.
struct ObjectSlot {
    Object* object = nullptr;
    uint32_t generation = 1;
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectHandle Handle() const { return _handle; }
    // Unique and increasing in creation order for the whole process.
    uint64_t InstanceId() const { return _instanceId; }
    // Destroy has been asked for; the object still answers calls until the end of the frame.
    bool IsDestroyRequested() const { return _destroyRequested; }

    // Resolves a handle to its object, or nullptr once that object is gone. Inline: every Ref read
    // comes through here. Slot 0 never holds an object, so a null handle needs no test of its own.
    static Object* Resolve(ObjectHandle handle) {
        if (handle.index >= _slotCount) return nullptr;
        const ObjectSlot& slot = _slots[handle.index];
        return slot.generation == handle.generation ? slot.object : nullptr;
    }
    static uint64_t LiveCount();

private:
    friend class World;
    // The process-wide table's slots as they stand (kept by Object.cpp, main thread only).
    static inline const ObjectSlot* _slots = nullptr;
    static inline uint32_t _slotCount = 0;
    ObjectHandle _handle;
    uint64_t _instanceId;
    bool _destroyRequested = false;
};

}  // namespace engine
