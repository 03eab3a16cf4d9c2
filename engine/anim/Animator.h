#pragma once
// Plays an animator controller on the bones under its object. Stepped by the AnimationSystem in the
// frame's animation phase (after Update and the frame routines, before LateUpdate).
//
// Clip events fire exactly once per playback crossing of their time, in time order, also when one
// step crosses several events or a loop end; an event at a clip's end fires before that state's
// exit-time transition; a state that was left (or replaced by Play) fires no more events; nothing
// fires at speed 0; playing a state from its start re-arms its events.

#include "engine/anim/AnimatorController.h"
#include "engine/core/Behaviour.h"
#include "engine/data/AssetRef.h"
#include "engine/data/Fields.h"
#include "engine/data/PlacementCheck.h"

#include <limits>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

struct AnimatorStateInfo {
    std::string name;
    float length = 0.0f;          // seconds of one playback at speed 1
    float normalizedTime = 0.0f;  // 1 per completed playback; grows past 1 for loops
    float speed = 1.0f;
    bool loop = false;
    bool IsName(const std::string& stateName) const { return name == stateName; }
};

class Animator : public Behaviour {
public:
    // Data fields: "controller" (a content path under anim/), "speed", "applyRootMotion".
    static void Describe(Fields<Animator>& f);
    // A clip track naming no bone below the animator fails the load.
    static void CheckPlacement(PlacementCheck& check);

    static constexpr float kKeepTime = -std::numeric_limits<float>::infinity();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void SetController(std::shared_ptr<const AnimatorController> controller);
    const std::shared_ptr<const AnimatorController>& Controller() const { return _controller; }

    // With kKeepTime, asking for the state already playing changes nothing; any time given restarts it there.
    void Play(const std::string& state, int layer = 0, float normalizedTime = kKeepTime);
    void CrossFade(const std::string& state, float durationSeconds, int layer = 0);

    void SetBool(const std::string& name, bool value);
    void SetFloat(const std::string& name, float value);
    void SetInteger(const std::string& name, int value);
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    bool GetBool(const std::string& name) const;
    float GetFloat(const std::string& name) const;
    int GetInteger(const std::string& name) const;

    int LayerCount() const;
    void SetLayerWeight(int layer, float weight);
    float GetLayerWeight(int layer) const;

    AnimatorStateInfo GetCurrentStateInfo(int layer = 0) const;
    // Name and length of the clip now playing on a layer (the heaviest one of a blend).
    const AnimationClip* GetCurrentClip(int layer = 0) const;

    float speed = 1.0f;          // playback speed; 0 freezes
    bool applyRootMotion = false;

    // Advances by `deltaSeconds` of game time: transitions, events, pose.
    void Advance(float deltaSeconds);

private:
    struct LayerRuntime {
        int state = -1;
        float time = 0.0f;  // normalised
        bool fresh = true;  // events at the start time are still due
        int fadeFrom = -1;
        float fadeFromTime = 0.0f;
        float fadeElapsed = 0.0f;
        float fadeDuration = 0.0f;
        float weight = 1.0f;
    };

    void ResetToDefaults();
    float StateLength(const AnimatorState& state) const;
    float StateSpeed(const AnimatorState& state) const;
    const AnimationClip* DominantClip(const AnimatorState& state) const;
    bool ConditionsHold(const AnimatorTransition& t) const;
    void ConsumeTriggers(const AnimatorTransition& t);
    void EnterState(LayerRuntime& layer, int state, float fade, float normalizedTime);
    void AdvanceLayer(int index, float deltaSeconds);
    void FireEvents(const AnimatorState& state, float from, float to, bool includeFrom);
    void ApplyPose();
    void SamplePose(const AnimatorLayer& layer, int state, float normalizedTime, float weight);
    Transform* Bone(const std::string& path);
    float Parameter(const std::string& name) const;

    std::shared_ptr<const AnimatorController> _controller;
    AssetRef<const AnimatorController> _controllerAsset;  // what data files set; copies carry it
    std::vector<LayerRuntime> _layers;
    std::vector<float> _parameters;
    std::unordered_map<std::string, Ref<Transform>> _bones;
    struct PendingPose {
        BonePose pose;
        std::string path;
        float weight;
    };
    std::vector<PendingPose> _pose;
    // A frame's pose is built by bone number, not by path: each path the controller's clips name gets
    // a number once (kept with the controller it was made for).
    struct PoseSlots;
    std::shared_ptr<PoseSlots> _slots;
    std::vector<std::string> _unhandledWarned;
};

}  // namespace engine
