#pragma once
// The handle of one navigation data added to the Navigation; removing it takes that data away again.

#include <cstdint>

namespace engine {

struct NavMeshDataInstance {
    uint32_t id = 0;  // 0 is never a live registration
    bool Valid() const { return id != 0; }
    bool operator==(const NavMeshDataInstance&) const = default;
};

}  // namespace engine
