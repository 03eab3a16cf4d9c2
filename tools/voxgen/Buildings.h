#pragma once
// The destruction levels' buildings, drawn in code so they can be rebuilt and changed.

#include "VoxCanvas.h"

#include "engine/data/VoxFile.h"

#include <string>
#include <vector>

namespace voxgen {

struct Building {
    std::string name;  // file name without ".vox"
    engine::VoxFile file;
    float fragmentRadiusMin;  // the sphere radii its fragment file is carved with
    float fragmentRadiusMax;
};

// The palette shared by every building (RGBA entries for colour indices 1..).
std::array<engine::VoxColor, 256> BuildingPalette();

Building House();  // 32 x 32 x 32: brick walls, windows, door, pitched roof, chimney
Building Tower();  // 64 x 64 x 64: round stone tower, arrow slits, battlements, conical roof
Building Flats();  // 128 x 128 x 128: block of flats, 15 storeys, windows, balconies, shop fronts

std::vector<Building> AllBuildings();

}  // namespace voxgen
