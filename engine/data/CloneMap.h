#pragma once
// Which new object stands for which original while a tree is copied, so references inside the copied
// tree can be pointed at the copies.

#include "engine/core/Object.h"

#include <unordered_map>

namespace engine {

class CloneMap {
public:
    void Add(const Object* original, Object* copy) { _map[original] = copy; }
    // The copy of `original`, or nullptr when it lies outside the copied tree.
    Object* Find(const Object* original) const {
        auto it = _map.find(original);
        return it == _map.end() ? nullptr : it->second;
    }

private:
    std::unordered_map<const Object*, Object*> _map;
};

}  // namespace engine
