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

    // Resolves a handle to its object, or nullptr once that object is gone.
    static Object* Resolve(ObjectHandle handle);
    static uint64_t LiveCount();

private:
    friend class World;
    ObjectHandle _handle;
    uint64_t _instanceId;
    bool _destroyRequested = false;
};

}  // namespace engine
