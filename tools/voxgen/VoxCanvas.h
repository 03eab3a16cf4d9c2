#pragma once
// A box of palette indices to draw buildings into (0 = empty), z up as in .vox files.

#include "engine/data/VoxFile.h"

#include <cstdint>
#include <vector>

namespace voxgen {

class VoxCanvas {
public:
    VoxCanvas(int sizeX, int sizeY, int sizeZ);

    int SizeX() const { return _x; }
    int SizeY() const { return _y; }
    int SizeZ() const { return _z; }
    bool Inside(int x, int y, int z) const {
        return x >= 0 && y >= 0 && z >= 0 && x < _x && y < _y && z < _z;
    }

    uint8_t Get(int x, int y, int z) const { return Inside(x, y, z) ? _cells[Index(x, y, z)] : 0; }
    // Writes outside the box are ignored, so shapes may overhang it.
    void Set(int x, int y, int z, uint8_t color);
    // Every cell of the box [x0, x1] x [y0, y1] x [z0, z1], ends included.
    void Fill(int x0, int y0, int z0, int x1, int y1, int z1, uint8_t color);

    // Voxels in flat order (x fastest), so the file is the same for the same drawing.
    engine::VoxModel ToModel() const;

private:
    size_t Index(int x, int y, int z) const {
        return size_t(x) + size_t(_x) * (size_t(y) + size_t(_y) * size_t(z));
    }
    int _x, _y, _z;
    std::vector<uint8_t> _cells;
};

}  // namespace voxgen
