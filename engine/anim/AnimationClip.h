#pragma once
// A keyframed clip: per-bone position/rotation/scale tracks (bone paths relative to the animator's
// object, "" for that object itself), linear keys (rotations slerped), and timed events that call
// named operations on the animator object's components.

#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Vector3.h"

#include <optional>
#include <string>
#include <vector>

namespace engine {

struct AnimationEvent {
    float time = 0.0f;  // seconds into the clip
    std::string function;
    std::string stringParameter;
    float floatParameter = 0.0f;
    int intParameter = 0;
};

template <typename T>
struct Keyframe {
    float time;
    T value;
};

struct BoneTrack {
    std::string path;
    std::vector<Keyframe<Vector3>> positions;
    std::vector<Keyframe<Quaternion>> rotations;
    std::vector<Keyframe<Vector3>> scales;
};

struct BonePose {
    std::optional<Vector3> position;
    std::optional<Quaternion> rotation;
    std::optional<Vector3> scale;
};

class AnimationClip {
public:
    std::string name;
    float length = 1.0f;  // seconds, > 0
    bool loop = false;
    std::vector<BoneTrack> tracks;
    std::vector<AnimationEvent> events;  // kept sorted by time

    // The pose of track `index` at `time` seconds (clamped into the clip).
    BonePose Sample(size_t index, float time) const;
    void SortEvents();
};

}  // namespace engine
