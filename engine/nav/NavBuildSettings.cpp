/*
 * Checks navigation build settings before use and reduces them to a hash. Validate stops at the
 * first bad field and returns a message naming it, so an empty string means every check passed;
 * Hash does no checking of its own.
 */
#include "engine/nav/NavBuildSettings.h"

#include "engine/nav/ByteHash.h"

#include <fmt/format.h>
#include <cmath>

namespace engine {

std::string NavBuildSettings::Validate() const {
    auto positive = [](const char* name, float v) -> std::string {
        // NaN fails every comparison and would slip past the sign test alone, hence the isfinite
        // check here and below.
        if (!std::isfinite(v) || v <= 0.0f)
            return fmt::format("{} must be a positive number, not {}", name, v);
        return {};
    };
    for (auto [name, value] : {std::pair{"agentRadius", agentRadius},
                               {"agentHeight", agentHeight},
                               {"cellSize", cellSize},
                               {"cellHeight", cellHeight},
                               {"maxEdgeLength", maxEdgeLength},
                               {"maxEdgeError", maxEdgeError}}) {
        if (auto e = positive(name, value); !e.empty()) return e;
    }
    if (!std::isfinite(agentMaxClimb) || agentMaxClimb < 0.0f)
        return fmt::format("agentMaxClimb must be 0 or more, not {}", agentMaxClimb);
    // 90 is excluded because the baker compares a face's upward normal with the cosine of this
    // angle; near zero, vertical walls could pass as walkable.
    if (!std::isfinite(agentMaxSlope) || agentMaxSlope < 0.0f || agentMaxSlope >= 90.0f)
        return fmt::format("agentMaxSlope must lie in [0, 90), not {}", agentMaxSlope);
    if (!std::isfinite(minRegionArea) || minRegionArea < 0.0f)
        return fmt::format("minRegionArea must be 0 or more, not {}", minRegionArea);
    if (tileSizeCells < 16 || tileSizeCells > 1024)
        return fmt::format("tileSizeCells must lie in 16..1024, not {}", tileSizeCells);
    return {};
}

uint64_t NavBuildSettings::Hash() const {
    uint64_t h = ByteHash::kSeed;
    // Fields are fed one by one in a fixed order. A setting missing here could change without
    // changing the hash, and reordering the list changes every hash.
    for (float f : {agentRadius, agentHeight, agentMaxClimb, agentMaxSlope, cellSize, cellHeight,
                    minRegionArea, maxEdgeLength, maxEdgeError})
        h = ByteHash::Add(h, &f, sizeof(f));
    return ByteHash::Add(h, &tileSizeCells, sizeof(tileSizeCells));
}

}  // namespace engine
