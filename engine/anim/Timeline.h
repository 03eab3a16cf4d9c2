#pragma once
// A staged sequence as data: transform, activation and animator tracks over a fixed duration.
// Track targets are paths below the player's object ("" for the object itself). Files: TimelineFile.h.

#include "engine/anim/AnimationClip.h"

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

}  // namespace engine
