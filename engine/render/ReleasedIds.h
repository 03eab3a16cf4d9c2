#pragma once
// Ids of GPU-backed objects (meshes, render targets) that went away, queued from any thread until
// the GL side frees their copies at the start of the next frame. Internal to engine/render.

#include <cstdint>
#include <mutex>
#include <vector>

namespace engine {

class ReleasedIds {
public:
    void Add(uint64_t id) {
        std::lock_guard lock(_mutex);
        _ids.push_back(id);
    }
    std::vector<uint64_t> Take() {
        std::lock_guard lock(_mutex);
        std::vector<uint64_t> out;
        out.swap(_ids);
        return out;
    }

private:
    std::mutex _mutex;
    std::vector<uint64_t> _ids;
};

}  // namespace engine
