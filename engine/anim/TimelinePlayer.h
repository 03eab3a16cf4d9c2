#pragma once
// Plays a Timeline in scaled game time, evaluated in the animation phase before the animators.

#include "engine/anim/Timeline.h"
#include "engine/core/Behaviour.h"
#include "engine/data/AssetRef.h"
#include "engine/data/Fields.h"
#include "engine/data/PlacementCheck.h"

namespace engine {

class TimelinePlayer : public Behaviour {
public:
    static void Describe(Fields<TimelinePlayer>& f);
    // A track naming no object below the player fails the load.
    static void CheckPlacement(PlacementCheck& check);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void SetTimeline(std::shared_ptr<const Timeline> timeline);
    const std::shared_ptr<const Timeline>& GetTimeline() const { return _timeline; }

    // From the start; tracks take their time-0 values at once.
    void Play();
    void Stop();
    bool IsPlaying() const { return _playing; }
    float Duration() const { return _timeline ? _timeline->duration : 0.0f; }
    float Time() const { return _time; }

    bool playOnAwake = false;

    // Moves the playhead by `deltaSeconds` and applies every track.
    void Advance(float deltaSeconds);

private:
    void Evaluate(float from, float to);
    std::shared_ptr<const Timeline> _timeline;
    AssetRef<const Timeline> _timelineAsset;  // what data files set; copies carry it
    bool _playing = false;
    bool _playedOnAwake = false;
    bool _checkedTargets = false;
    float _time = 0.0f;
};

}  // namespace engine
