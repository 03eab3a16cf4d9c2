/*
 * Hands out the type numbers and keeps the process-wide list of live components, each under its
 * own mutex.
 */
#include "engine/core/ComponentLookup.h"

#include <mutex>
#include <typeindex>
#include <unordered_map>

namespace engine {

int ComponentLookup::Assign(const Component& component) {
    static std::mutex lock;
    static std::unordered_map<std::type_index, int> numbers;
    std::lock_guard<std::mutex> hold(lock);
    // The size is read before the insertion, so the first type gets 0 and the next 1; a known type
    // keeps its number.
    auto [it, added] = numbers.try_emplace(std::type_index(typeid(component)), static_cast<int>(numbers.size()));
    component._typeIndex.store(it->second, std::memory_order_relaxed);
    return it->second;
}

ComponentLookup::Census& ComponentLookup::TheCensus() {
    static Census census;
    return census;
}

void ComponentLookup::NoteAttached(Component& component) {
    if (component._liveSlot >= 0) return;
    auto index = static_cast<size_t>(IndexOf(component));
    Census& c = TheCensus();
    std::lock_guard<std::mutex> hold(c.lock);
    if (index >= c.live.size()) c.live.resize(index + 1);
    component._liveSlot = static_cast<int>(c.live[index].size());
    c.live[index].push_back(&component);
}

void ComponentLookup::NoteGone(Component& component) {
    // Uses the stored number, not IndexOf: this runs from ~Component, where typeid would no longer
    // name the derived type.
    auto index = static_cast<size_t>(component._typeIndex.load(std::memory_order_relaxed));
    Census& c = TheCensus();
    std::lock_guard<std::mutex> hold(c.lock);
    auto slot = static_cast<size_t>(component._liveSlot);
    component._liveSlot = -1;
    if (index >= c.live.size() || slot >= c.live[index].size()) return;
    std::vector<Component*>& list = c.live[index];
    // The last entry fills the gap: with four listed, removing slot 1 moves slot 3 there.
    list[slot] = list.back();
    list[slot]->_liveSlot = static_cast<int>(slot);
    list.pop_back();
}

}  // namespace engine
