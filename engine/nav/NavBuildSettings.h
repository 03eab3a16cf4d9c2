#pragma once
// What a navigation build assumes about its agents and how finely it samples the geometry.
// Every navigation data added to one Navigation must share its tile size in metres.

#include <cstdint>
#include <string>

namespace engine {

struct NavBuildSettings {
    float agentRadius = 0.5f;      // metres kept clear of walls
    float agentHeight = 2.0f;      // metres of headroom needed
    float agentMaxClimb = 0.4f;    // step height, metres
    float agentMaxSlope = 45.0f;   // degrees
    float cellSize = 1.0f / 6.0f;  // horizontal sampling, metres (a third of the radius)
    float cellHeight = 0.1f;       // vertical sampling, metres
    int tileSizeCells = 60;        // a tile is tileSizeCells * cellSize metres square
    float minRegionArea = 1.0f;    // square metres; smaller islands are dropped
    float maxEdgeLength = 12.0f;   // metres
    float maxEdgeError = 1.3f;     // cells a contour may stray from the voxel outline

    float TileWorldSize() const { return static_cast<float>(tileSizeCells) * cellSize; }
    // Empty when usable; otherwise names the first bad field and why.
    std::string Validate() const;
    // Stable across runs: equal settings give equal hashes.
    uint64_t Hash() const;
};

}  // namespace engine
