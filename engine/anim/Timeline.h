#pragma once
// A staged sequence as data: transform, activation and animator tracks over a fixed duration.
// Track targets are paths below the player's object ("" for the object itself).
//
// { "duration": 2.0, "tracks": [
//     {"type": "transform", "target": "Lift", "position": [[0, [0,0,0]], [2, [0,3,0]]], "rotation": [[0, [0,0,0]]]},
//     {"type": "activation", "target": "Door", "active": [[0.5, 1.5]]},
//     {"type": "animator", "target": "Hero", "states": [[0, "Run"], [1.5, "Idle"]]} ] }

#include "engine/anim/AnimationClip.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

struct TimelineTrack {
    enum class Kind { Transform, Activation, Animator };
    Kind kind = Kind::Transform;
    std::string target;
    std::vector<Keyframe<Vector3>> positions;      // local
    std::vector<Keyframe<Quaternion>> rotations;   // local
    std::vector<std::pair<float, float>> active;   // intervals [start, end) in which the target is active
    std::vector<std::pair<float, std::string>> states;  // animator state played from its start at each time
};

struct Timeline {
    float duration = 0.0f;
    std::vector<TimelineTrack> tracks;
};

struct TimelineLoadResult {
    std::shared_ptr<const Timeline> timeline;
    std::string error;
};

class TimelineFile {
public:
    static TimelineLoadResult Parse(const std::string& jsonText, const std::string& sourceName);
};

}  // namespace engine
