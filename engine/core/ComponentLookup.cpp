#include "engine/core/ComponentLookup.h"

#include <mutex>
#include <typeindex>
#include <unordered_map>

namespace engine {

int ComponentLookup::Assign(const Component& component) {
    static std::mutex lock;
    static std::unordered_map<std::type_index, int> numbers;
    std::lock_guard<std::mutex> hold(lock);
    auto [it, added] = numbers.try_emplace(std::type_index(typeid(component)), static_cast<int>(numbers.size()));
    component._typeIndex.store(it->second, std::memory_order_relaxed);
    return it->second;
}

}  // namespace engine
