/*
 * Keeps a box of colour indices in one flat array that shapes are drawn into, later ones
 * overwriting earlier ones, and then lists the filled cells as a .vox model. Drawing with colour 0
 * erases, which is how openings are cut.
 */
#include "VoxCanvas.h"

#include <algorithm>

namespace voxgen {

VoxCanvas::VoxCanvas(int sizeX, int sizeY, int sizeZ)
    : _x(sizeX), _y(sizeY), _z(sizeZ), _cells(size_t(sizeX) * size_t(sizeY) * size_t(sizeZ), 0) {}

void VoxCanvas::Set(int x, int y, int z, uint8_t color) {
    if (Inside(x, y, z)) _cells[Index(x, y, z)] = color;
}

// Corners may come in either order. The limits are clipped to the box, so a shape wholly outside
// it runs no loop.
void VoxCanvas::Fill(int x0, int y0, int z0, int x1, int y1, int z1, uint8_t color) {
    for (int z = std::max(0, std::min(z0, z1)); z <= std::min(_z - 1, std::max(z0, z1)); ++z)
        for (int y = std::max(0, std::min(y0, y1)); y <= std::min(_y - 1, std::max(y0, y1)); ++y)
            for (int x = std::max(0, std::min(x0, x1)); x <= std::min(_x - 1, std::max(x0, x1)); ++x)
                _cells[Index(x, y, z)] = color;
}

engine::VoxModel VoxCanvas::ToModel() const {
    engine::VoxModel model{_x, _y, _z, {}};
    for (int z = 0; z < _z; ++z)
        for (int y = 0; y < _y; ++y)
            for (int x = 0; x < _x; ++x)
                if (uint8_t c = _cells[Index(x, y, z)])
                    model.voxels.push_back(engine::VoxVoxel{uint8_t(x), uint8_t(y), uint8_t(z), c});
    return model;
}

}  // namespace voxgen
