/*
 * Turns keyframed tracks into a bone's pose at a given time. Sample clamps the time and runs
 * SampleKeys once per channel; a channel without keys comes back empty, so the caller can leave
 * that part of the bone alone.
 */
#include "engine/anim/AnimationClip.h"

#include "engine/core/math/Mathf.h"

#include <algorithm>

namespace engine {

namespace {

Vector3 Blend(const Vector3& a, const Vector3& b, float t) { return Vector3::LerpUnclamped(a, b, t); }
Quaternion Blend(const Quaternion& a, const Quaternion& b, float t) { return Quaternion::SlerpUnclamped(a, b, t); }

template <typename T>
std::optional<T> SampleKeys(const std::vector<Keyframe<T>>& keys, float time) {
    if (keys.empty()) return std::nullopt;
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // Keys must be in time order. With keys at 0, 1 and 3 s, time 1.5 falls between 1 and 3, so t
    // is 0.25.
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const Keyframe<T>& k) { return t < k.time; });
    auto prev = next - 1;
    float span = next->time - prev->time;
    float t = span > 0.0f ? (time - prev->time) / span : 0.0f;
    return Blend(prev->value, next->value, t);
}

}  // namespace

BonePose AnimationClip::Sample(size_t index, float time) const {
    const BoneTrack& track = tracks[index];
    time = Mathf::Clamp(time, 0.0f, length);
    return {SampleKeys(track.positions, time), SampleKeys(track.rotations, time), SampleKeys(track.scales, time)};
}

void AnimationClip::SortEvents() {
    // A stable sort, so events sharing a time keep their order.
    std::stable_sort(events.begin(), events.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
}

}  // namespace engine
