/*
 * Gives each object a table slot when built and takes it back when destroyed, raising the slot's
 * generation so that handles to the old occupant stop resolving. Freed slots are reused, last
 * freed first, while instance ids only grow.
 */
#include "engine/core/Object.h"

#include <vector>

namespace engine {

namespace {

// Main thread only, like every object operation.
struct Table {
    std::vector<ObjectSlot> slots{1};  // slot 0 stays empty so a zero handle is null
    std::vector<uint32_t> free;
    uint64_t nextInstanceId = 1;
    uint64_t live = 0;
};

Table& TheTable() {
    static Table table;
    return table;
}

}  // namespace

Object::Object() {
    Table& t = TheTable();
    uint32_t index;
    if (!t.free.empty()) {
        index = t.free.back();
        t.free.pop_back();
    } else {
        index = static_cast<uint32_t>(t.slots.size());
        t.slots.push_back({});
        // push_back may have moved the array, so the copies that the inline Resolve reads are
        // refreshed here.
        _slots = t.slots.data();
        _slotCount = static_cast<uint32_t>(t.slots.size());
    }
    t.slots[index].object = this;
    _handle = {index, t.slots[index].generation};
    _instanceId = t.nextInstanceId++;
    ++t.live;
}

Object::~Object() {
    Table& t = TheTable();
    ObjectSlot& slot = t.slots[_handle.index];
    slot.object = nullptr;
    ++slot.generation;
    t.free.push_back(_handle.index);
    --t.live;
}

uint64_t Object::LiveCount() { return TheTable().live; }

}  // namespace engine
