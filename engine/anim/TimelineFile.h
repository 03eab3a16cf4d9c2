#pragma once
// Reads timelines from JSON files under content/timelines.
//
// { "duration": 2.0, "tracks": [
//     {"type": "transform", "target": "Lift", "position": [[0, [0,0,0]], [2, [0,3,0]]], "rotation": [[0, [0,0,0]]]},
//     {"type": "activation", "target": "Door", "active": [[0.5, 1.5]]},
//     {"type": "animator", "target": "Hero", "states": [[0, "Run"], [1.5, "Idle"]]} ] }
// Rotations are Euler degrees; times are seconds from the start. Every error names the file and field.

#include "engine/anim/Timeline.h"

#include <memory>
#include <string>

namespace engine {

struct TimelineLoadResult {
    std::shared_ptr<const Timeline> timeline;
    std::string error;  // empty on success
};

class TimelineFile {
public:
    // Throws ContentError naming `file` and the field.
    static std::shared_ptr<Timeline> Read(const std::string& jsonText, const std::string& file);
    static TimelineLoadResult Parse(const std::string& jsonText, const std::string& sourceName);
};

}  // namespace engine
