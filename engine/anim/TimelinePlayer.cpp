/*
 * Drives a Timeline's tracks from a playhead that moves only in Advance. Play rewinds to 0 and
 * applies the tracks at once; each Advance then moves the playhead, clamps it to the duration and
 * hands Evaluate the old and new times. Transform and activation tracks depend on the new time
 * alone, while animator cues need both to find what was crossed. The timeline comes from the data
 * files through Awake or from code through SetTimeline, and without one Play and Advance do
 * nothing.
 */
#include "engine/anim/TimelinePlayer.h"

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"

#include <algorithm>

namespace engine {

namespace {

// Gives the value at `time`, held at the first key before it and at the last key after it. No keys
// gives nullopt, so the caller leaves that property alone. With keys at 0 and 2, time 0.5 blends a
// quarter of the way.
template <typename T>
std::optional<T> SampleAt(const std::vector<Keyframe<T>>& keys, float time) {
    if (keys.empty()) return std::nullopt;
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // Finds the first key later than `time`. The two returns above ensure that it is neither the
    // first key nor past the last, so `next - 1` is valid. Where keys share a time, `prev` is the
    // last of them, which makes the value jump there. Needs keys in time order.
    auto next = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Keyframe<T>& k) { return t < k.time; });
    auto prev = next - 1;
    float span = next->time - prev->time;
    float t = span > 0 ? (time - prev->time) / span : 0;
    if constexpr (std::is_same_v<T, Quaternion>)
        return Quaternion::SlerpUnclamped(prev->value, next->value, t);
    else
        return Vector3::LerpUnclamped(prev->value, next->value, t);
}

}  // namespace

void TimelinePlayer::Describe(Fields<TimelinePlayer>& f) {
    f.Field("timeline", &TimelinePlayer::_timelineAsset);
    f.Field("playOnAwake", &TimelinePlayer::playOnAwake, false);
}

void TimelinePlayer::CheckPlacement(PlacementCheck& check) {
    AssetRef<const Timeline> timeline;
    // With no timeline set there are no targets to check.
    if (!check.Read("timeline", timeline) || !timeline) return;
    for (size_t i = 0; i < timeline->tracks.size(); ++i) {
        const std::string& target = timeline->tracks[i].target;
        if (target.empty() || check.Object().Find(target)) continue;
        check.Fail("timeline", timeline.Path() + ", field 'tracks[" + std::to_string(i) + "].target': no object \"" +
                                   target + "\" below '" + check.Object().Name() + "' (it holds " +
                                   check.Object().ChildNames() + "); the track would do nothing");
    }
}

void TimelinePlayer::Awake() {
    // SetTimeline fills both members with the same object, so a timeline set in code before Awake
    // is kept.
    if (_timelineAsset.Get() != _timeline.get()) _timeline = _timelineAsset.Shared();
}

void TimelinePlayer::SetTimeline(std::shared_ptr<const Timeline> timeline) {
    _timeline = std::move(timeline);
    // The empty path marks a timeline that came from code; the message in Play depends on it. The
    // playhead and the playing state are left as they are.
    _timelineAsset = AssetRef<const Timeline>(_timeline, "");
}

void TimelinePlayer::OnEnable() {
    AnimationSystem::Get().Register(*this);
    // The flag outlives a disable, so enabling the player again does not restart the timeline.
    if (playOnAwake && !_playedOnAwake) {
        _playedOnAwake = true;
        Play();
    }
}

void TimelinePlayer::OnDisable() {
    // The system can be gone by now, and then there is nothing to leave.
    if (auto* s = AnimationSystem::Find()) s->Unregister(*this);
}

void TimelinePlayer::Play() {
    if (!_timeline) return;
    // A track naming no object below this one would do nothing without a word; said once per player.
    if (!_checkedTargets) {
        _checkedTargets = true;
        std::string missing;
        for (size_t i = 0; i < _timeline->tracks.size(); ++i) {
            const std::string& target = _timeline->tracks[i].target;
            if (!target.empty() && !GetTransform().Find(target))
                missing += (missing.empty() ? "" : ", ") + ("tracks[" + std::to_string(i) + "] \"" + target + "\"");
        }
        if (!missing.empty())
            Log::Error("TimelinePlayer on '{}': timeline {} names objects not below it: {}; those tracks do nothing",
                       Name(), _timelineAsset.Path().empty() ? "(set in code)" : _timelineAsset.Path(), missing);
    }
    _playing = true;
    _time = 0.0f;
    // Cues fire for times after `from`, so starting at -1 lets a cue at exactly 0 play; from 0 it
    // would be skipped.
    Evaluate(-1.0f, 0.0f);
}

// Leaves the playhead and the targets where they are; Play starts again from 0.
void TimelinePlayer::Stop() { _playing = false; }

void TimelinePlayer::Advance(float deltaSeconds) {
    if (!_playing || !_timeline) return;
    float from = _time;
    // A negative step counts as none. With duration 2, a step of 0.1 from 1.95 lands on 2, so the
    // last evaluation is at the exact end.
    _time = std::min(_timeline->duration, _time + std::max(0.0f, deltaSeconds));
    Evaluate(from, _time);
    if (_time >= _timeline->duration) _playing = false;
}

// Continuous tracks take their value at `to`; animator cues fire once when the playhead crosses them.
void TimelinePlayer::Evaluate(float from, float to) {
    Ref<TimelinePlayer> self(this);
    for (const TimelineTrack& track : _timeline->tracks) {
        if (!self) return;
        // Paths are looked up at each evaluation, so a child added later is picked up and a
        // missing one just skips its track.
        Transform* target = track.target.empty() ? &GetTransform() : GetTransform().Find(track.target);
        if (!target) continue;
        switch (track.kind) {
            case TimelineTrack::Kind::Transform:
                if (auto p = SampleAt(track.positions, to)) target->SetLocalPosition(*p);
                if (auto r = SampleAt(track.rotations, to)) target->SetLocalRotation(*r);
                break;
            case TimelineTrack::Kind::Activation: {
                // The start is inclusive and the end exclusive: [0.5, 1.5] is on at 0.5 and off at
                // 1.5.
                bool on = std::any_of(track.active.begin(), track.active.end(),
                                      [&](const auto& span) { return to >= span.first && to < span.second; });
                if (to >= _timeline->duration && !track.active.empty())
                    on = std::any_of(track.active.begin(), track.active.end(),
                                     [&](const auto& span) { return span.second > _timeline->duration; });
                target->GetGameObject().SetActive(on);
                break;
            }
            case TimelineTrack::Kind::Animator:
                // The step excludes `from` and includes `to`: a cue at 1.0 fires in the step from
                // 0.9 to 1.0 and not again in the one from 1.0 to 1.1.
                if (Animator* a = target->GetGameObject().GetComponent<Animator>())
                    for (const auto& [time, state] : track.states)
                        if (time > from && time <= to) a->Play(state, 0, 0.0f);
                break;
        }
    }
}

}  // namespace engine
