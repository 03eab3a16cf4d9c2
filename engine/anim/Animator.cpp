/*
 * Plays a controller's layered state machine and writes the blended pose to the animator's object
 * and the bones below it. Advance moves each layer through its states, taking transitions and
 * firing clip events, and then ApplyPose samples the layers in order and sets the transforms.
 * Parameters set from outside feed the conditions, the state speeds and the blends. Bones are
 * handled as slot numbers given out per path, and the caches built on them last until the
 * controller changes. Events run game code that may destroy the animator, so the stepping code
 * watches a Ref to itself.
 */
#include "engine/anim/Animator.h"

#include "engine/anim/AnimationEvents.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/core/Log.h"
#include "engine/core/math/Mathf.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Blends each channel by itself. A channel that only one side has is taken whole, whatever t is,
// so a clip without scale keys leaves the other clip's scale as it is.
BonePose Mix(const BonePose& a, const BonePose& b, float t) {
    BonePose out;
    auto mixV = [t](const std::optional<Vector3>& x, const std::optional<Vector3>& y) -> std::optional<Vector3> {
        if (x && y) return Vector3::LerpUnclamped(*x, *y, t);
        return y ? y : x;
    };
    out.position = mixV(a.position, b.position);
    out.scale = mixV(a.scale, b.scale);
    if (a.rotation && b.rotation)
        out.rotation = Quaternion::SlerpUnclamped(*a.rotation, *b.rotation, t);
    else
        out.rotation = b.rotation ? b.rotation : a.rotation;
    return out;
}

}  // namespace

// Reports every track whose bone path finds nothing below the placed object. The root track, with
// its empty path, is exempt.
void Animator::CheckPlacement(PlacementCheck& check) {
    AssetRef<const AnimatorController> controller;
    if (!check.Read("controller", controller) || !controller) return;
    std::vector<const AnimationClip*> clips;
    // Several states may share a clip; collecting by pointer reports its tracks once.
    auto add = [&](const std::shared_ptr<const AnimationClip>& clip) {
        if (clip && std::find(clips.begin(), clips.end(), clip.get()) == clips.end())
            clips.push_back(clip.get());
    };
    for (const AnimatorLayer& layer : controller->layers)
        for (const AnimatorState& state : layer.states) {
            add(state.clip);
            for (const BlendChild& child : state.blend) add(child.clip);
        }
    for (const AnimationClip* clip : clips)
        for (size_t i = 0; i < clip->tracks.size(); ++i) {
            const std::string& path = clip->tracks[i].path;
            if (path.empty() || check.Object().Find(path)) continue;
            check.Fail("controller", controller.Path() + ", field 'clips." + clip->name + ".tracks[" +
                                         std::to_string(i) + "].path': no bone \"" + path + "\" below '" +
                                         check.Object().Name() + "' (it holds " + check.Object().ChildNames() +
                                         "); the track would move nothing");
        }
}

void Animator::Describe(Fields<Animator>& f) {
    f.Field("controller", &Animator::_controllerAsset);
    f.Field("speed", &Animator::speed, 1.0f);
    f.Field("applyRootMotion", &Animator::applyRootMotion, false);
}

void Animator::Awake() {
    // A controller given through SetController already matches its asset reference, so its bone
    // caches survive Awake. Parameters and layers go back to their defaults either way.
    if (_controllerAsset.Get() != _controller.get()) {
        _controller = _controllerAsset.Shared();
        ForgetBones();
    }
    ResetToDefaults();
}

void Animator::OnEnable() { AnimationSystem::Get().Register(*this); }

void Animator::OnDisable() {
    if (auto* s = AnimationSystem::Find()) s->Unregister(*this);
}

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    _controller = std::move(controller);
    _controllerAsset = AssetRef<const AnimatorController>(_controller, "");
    // The old slots hold mask answers for the old controller's layers, and the track lists are
    // keyed by its clips.
    ForgetBones();
    ResetToDefaults();
}

// Rebuilds the run-time arrays in the controller's own order, so an index from FindParameter or a
// layer index fits both sides. Without a controller both stay empty, and every loop over the
// layers does nothing.
void Animator::ResetToDefaults() {
    _layers.clear();
    _parameters.clear();
    if (!_controller) return;
    for (auto& p : _controller->parameters) _parameters.push_back(p.defaultValue);
    for (auto& l : _controller->layers) {
        LayerRuntime r;
        r.weight = l.defaultWeight;
        // A layer without states gets -1, which stepping and sampling skip. A default outside the
        // list is pulled in: 5 with three states becomes 2.
        r.state = l.states.empty() ? -1 : std::clamp(l.defaultState, 0, static_cast<int>(l.states.size()) - 1);
        _layers.push_back(r);
    }
    if (!_layers.empty()) _layers[0].weight = 1.0f;
}

// ---- parameters ----

namespace {
// Returns -1 after a warning, and the setters then change nothing. Parameters of all types share
// one float array: bools and triggers are 1 or 0, and integers are stored as floats.
int ParamIndex(const std::shared_ptr<const AnimatorController>& c, const std::string& name, const char* op) {
    int i = c ? c->FindParameter(name) : -1;
    if (i < 0) Log::Warning("Animator: {} of unknown parameter \"{}\"", op, name);
    return i;
}
}  // namespace

void Animator::SetBool(const std::string& name, bool value) {
    if (int i = ParamIndex(_controller, name, "SetBool"); i >= 0) _parameters[i] = value ? 1.0f : 0.0f;
}
void Animator::SetFloat(const std::string& name, float value) {
    if (int i = ParamIndex(_controller, name, "SetFloat"); i >= 0) _parameters[i] = value;
}
void Animator::SetInteger(const std::string& name, int value) {
    if (int i = ParamIndex(_controller, name, "SetInteger"); i >= 0) _parameters[i] = static_cast<float>(value);
}
void Animator::SetTrigger(const std::string& name) {
    if (int i = ParamIndex(_controller, name, "SetTrigger"); i >= 0) _parameters[i] = 1.0f;
}
void Animator::ResetTrigger(const std::string& name) {
    if (int i = ParamIndex(_controller, name, "ResetTrigger"); i >= 0) _parameters[i] = 0.0f;
}
// Unlike the setters, reading an unknown name is silent and gives 0.
float Animator::Parameter(const std::string& name) const {
    int i = _controller ? _controller->FindParameter(name) : -1;
    return i < 0 ? 0.0f : _parameters[i];
}
bool Animator::GetBool(const std::string& name) const { return Parameter(name) != 0.0f; }
float Animator::GetFloat(const std::string& name) const { return Parameter(name); }
int Animator::GetInteger(const std::string& name) const { return static_cast<int>(Parameter(name)); }

int Animator::LayerCount() const { return static_cast<int>(_layers.size()); }

void Animator::SetLayerWeight(int layer, float weight) {
    // Layer 0 is refused: the base layer stays at full weight.
    if (layer > 0 && layer < LayerCount()) _layers[layer].weight = Mathf::Clamp01(weight);
}

float Animator::GetLayerWeight(int layer) const {
    return layer >= 0 && layer < LayerCount() ? _layers[layer].weight : 0.0f;
}

// ---- states ----

float Animator::StateLength(const AnimatorState& state) const {
    // A state with no clip counts as one second long, so its normalised time still runs.
    if (state.blendParameter.empty()) return state.clip ? state.clip->length : 1.0f;
    if (state.blend.empty()) return 1.0f;
    // A blend lasts as long as its children weighted by the blend parameter.
    float x = Parameter(state.blendParameter);
    const auto& b = state.blend;
    // Relies on children sorted by rising threshold; outside their range the nearest end child
    // sets the length.
    if (x <= b.front().threshold) return b.front().clip->length;
    if (x >= b.back().threshold) return b.back().clip->length;
    for (size_t i = 1; i < b.size(); ++i)
        if (x <= b[i].threshold) {
            float span = b[i].threshold - b[i - 1].threshold;
            // With thresholds 0 and 4, lengths 1.0 and 0.5 and a parameter of 1, t is 0.25 and the
            // state lasts 0.875 s. Equal thresholds give 0 rather than a division by zero.
            float t = span > 0 ? (x - b[i - 1].threshold) / span : 0;
            return Mathf::Lerp(b[i - 1].clip->length, b[i].clip->length, t);
        }
    return b.back().clip->length;
}

// A speed parameter the controller lacks reads as 0, which freezes the state.
float Animator::StateSpeed(const AnimatorState& state) const {
    float s = state.speed;
    if (!state.speedParameter.empty()) s *= Parameter(state.speedParameter);
    return s;
}

// Picks the blend child whose threshold is nearest the parameter, the earlier one on a tie. That
// one clip supplies the events and the loop flag for the whole blend.
const AnimationClip* Animator::DominantClip(const AnimatorState& state) const {
    if (state.blendParameter.empty()) return state.clip.get();
    if (state.blend.empty()) return nullptr;
    float x = Parameter(state.blendParameter);
    const BlendChild* best = &state.blend.front();
    for (const auto& c : state.blend)
        if (std::abs(c.threshold - x) < std::abs(best->threshold - x)) best = &c;
    return best->clip.get();
}

// Cuts to the state and drops any fade in progress. With kKeepTime, asking for the state already
// playing changes nothing; with an explicit time it jumps, even within that state.
void Animator::Play(const std::string& stateName, int layerIndex, float normalizedTime) {
    if (!_controller || layerIndex < 0 || layerIndex >= LayerCount()) {
        Log::Warning("Animator on '{}': no layer {} to play \"{}\" on", Name(), layerIndex, stateName);
        return;
    }
    int state = _controller->layers[layerIndex].FindState(stateName);
    if (state < 0) {
        Log::Warning("Animator on '{}': no state \"{}\"", Name(), stateName);
        return;
    }
    LayerRuntime& layer = _layers[layerIndex];
    if (state == layer.state && normalizedTime == kKeepTime) return;  // a request, not a restart
    EnterState(layer, state, 0.0f, normalizedTime == kKeepTime ? 0.0f : normalizedTime);
}

void Animator::CrossFade(const std::string& stateName, float durationSeconds, int layerIndex) {
    if (!_controller || layerIndex < 0 || layerIndex >= LayerCount()) return;
    int state = _controller->layers[layerIndex].FindState(stateName);
    if (state < 0) {
        Log::Warning("Animator on '{}': no state \"{}\"", Name(), stateName);
        return;
    }
    // There is no test for the current state here, so fading to the state already playing restarts
    // it, blending from its old time to its start.
    EnterState(_layers[layerIndex], state, durationSeconds, 0.0f);
}

// A layer remembers one fade source. Entering a state during a fade makes the current state the
// new source and forgets the older one.
void Animator::EnterState(LayerRuntime& layer, int state, float fade, float normalizedTime) {
    if (fade > 0.0f && layer.state >= 0) {
        layer.fadeFrom = layer.state;
        layer.fadeFromTime = layer.time;
        layer.fadeElapsed = 0.0f;
        layer.fadeDuration = fade;
    } else {
        layer.fadeFrom = -1;
    }
    layer.state = state;
    layer.time = normalizedTime;
    // Marks the starting instant as not yet played, so AdvanceLayer includes events placed exactly
    // there. It also lets AdvanceLayer notice that an event handler has entered a state.
    layer.fresh = true;
}

AnimatorStateInfo Animator::GetCurrentStateInfo(int layerIndex) const {
    AnimatorStateInfo info;
    if (!_controller || layerIndex < 0 || layerIndex >= LayerCount() || _layers[layerIndex].state < 0) return info;
    const AnimatorState& s = _controller->layers[layerIndex].states[_layers[layerIndex].state];
    info.name = s.name;
    info.length = StateLength(s);
    // Not wrapped: a loop halfway through its third cycle reports 2.5.
    info.normalizedTime = _layers[layerIndex].time;
    info.speed = StateSpeed(s);
    const AnimationClip* clip = DominantClip(s);
    info.loop = clip && clip->loop;
    return info;
}

const AnimationClip* Animator::GetCurrentClip(int layerIndex) const {
    if (!_controller || layerIndex < 0 || layerIndex >= LayerCount() || _layers[layerIndex].state < 0) return nullptr;
    return DominantClip(_controller->layers[layerIndex].states[_layers[layerIndex].state]);
}

// ---- stepping ----

bool Animator::ConditionsHold(const AnimatorTransition& t) const {
    // All conditions must hold. An empty list passes at once, while a condition on an unknown
    // parameter blocks the transition.
    for (const auto& c : t.conditions) {
        int i = _controller->FindParameter(c.parameter);
        if (i < 0) return false;
        float v = _parameters[i];
        bool ok = false;
        switch (c.mode) {
            case ConditionMode::If: ok = v != 0.0f; break;
            case ConditionMode::IfNot: ok = v == 0.0f; break;
            case ConditionMode::Greater: ok = v > c.threshold; break;
            case ConditionMode::Less: ok = v < c.threshold; break;
            case ConditionMode::Equals: ok = v == c.threshold; break;
            case ConditionMode::NotEqual: ok = v != c.threshold; break;
        }
        if (!ok) return false;
    }
    return true;
}

// Runs only for a transition that is taken, so a trigger stays set until one uses it. Bools tested
// by the same transition keep their value.
void Animator::ConsumeTriggers(const AnimatorTransition& t) {
    for (const auto& c : t.conditions) {
        int i = _controller->FindParameter(c.parameter);
        if (i >= 0 && _controller->parameters[i].type == AnimatorParameterType::Trigger) _parameters[i] = 0.0f;
    }
}

// Times are normalised, and the range leaves out its start unless includeFrom is set. Consecutive
// steps share an end point, so an event lying exactly on it fires once.
void Animator::FireEvents(const AnimatorState& state, float from, float to, bool includeFrom) {
    const AnimationClip* clip = DominantClip(state);
    if (!clip || clip->events.empty() || clip->length <= 0.0f || to < from) return;
    std::vector<Component*> receivers;
    for (auto& c : GetGameObject().Components()) receivers.push_back(c.get());
    Ref<Animator> self(this);
    auto fire = [&](const AnimationEvent& e) {
        if (!AnimationEvents::Dispatch(receivers, e) &&
            std::find(_unhandledWarned.begin(), _unhandledWarned.end(), e.function) == _unhandledWarned.end()) {
            // Each unhandled function name is warned about once per animator, not at every loop.
            _unhandledWarned.push_back(e.function);
            Log::Warning("Animation event \"{}\" of clip \"{}\" on '{}' has no receiver", e.function, clip->name, Name());
        }
    };
    // Walk playbacks: a loop crosses its start again each cycle, a one-shot only once.
    auto inRange = [](float t, float lo, float hi, bool closedLo) { return (closedLo ? t >= lo : t > lo) && t <= hi; };
    if (!clip->loop) {
        // A step from 0.8 to 1.3 covers events after 0.8 up to 1.0. Later steps shrink to 1.0 on
        // both ends and return, so an event at the very end does not repeat.
        float lo = std::min(from, 1.0f), hi = std::min(to, 1.0f);
        if (hi < lo || (hi == lo && !includeFrom)) return;
        for (const auto& e : clip->events) {
            if (!self) return;
            if (inRange(e.time / clip->length, lo, hi, includeFrom)) fire(e);
        }
        return;
    }
    // A step from 1.75 to 3.25 is walked as three pieces: after 0.75 up to 1, then 0 to 1, then 0
    // to 0.25.
    for (float cycle = std::floor(from); cycle <= std::floor(to); cycle += 1.0f) {
        float lo = std::max(from, cycle) - cycle;
        float hi = std::min(to, cycle + 1.0f) - cycle;
        // A cycle begun inside this step includes its own start. If the step ends exactly on 2.0,
        // the event at 0 fires now, and the next step, starting at 2.0, leaves it out.
        bool closed = cycle > std::floor(from) || includeFrom;
        for (const auto& e : clip->events) {
            if (!self) return;
            if (inRange(e.time / clip->length, lo, hi, closed)) fire(e);
        }
    }
}

void Animator::AdvanceLayer(int index, float deltaSeconds) {
    const AnimatorLayer& def = _controller->layers[index];
    if (_layers[index].state < 0) return;
    Ref<Animator> self(this);

    if (_layers[index].fadeFrom >= 0) {
        LayerRuntime& l = _layers[index];
        const AnimatorState& from = def.states[l.fadeFrom];
        // The state being faded out keeps moving at its own speed but fires no events. The lower
        // bound on the length prevents a division by zero.
        l.fadeFromTime += deltaSeconds * StateSpeed(from) / std::max(1e-6f, StateLength(from));
        l.fadeElapsed += deltaSeconds;
        if (l.fadeElapsed >= l.fadeDuration) l.fadeFrom = -1;
    }

    float remaining = deltaSeconds;  // seconds of game time still to play in this step
    // The limit stops transitions that lead back to each other, with conditions that keep holding,
    // from looping forever; time still unplayed after 16 passes is dropped.
    for (int guard = 0; guard < 16 && self; ++guard) {
        LayerRuntime& l = _layers[index];
        const AnimatorState& state = def.states[l.state];
        // Transitions without exit time fire as soon as their conditions hold.
        const AnimatorTransition* now = nullptr;
        // The first pass looks at any-state transitions and the second at those of the current
        // state, so any-state ones win whatever their place in the list.
        for (int pass = 0; pass < 2 && !now; ++pass)
            for (const auto& t : def.transitions) {
                bool any = t.from == AnimatorTransition::kAnyState;
                if ((pass == 0) != any || t.hasExitTime) continue;
                // An any-state transition into the current state is skipped; otherwise a condition
                // that stays true would restart that state over and over.
                if ((any && t.to != l.state && ConditionsHold(t)) || (!any && t.from == l.state && ConditionsHold(t))) {
                    now = &t;
                    break;
                }
            }
        if (now) {
            // Triggers are cleared before the next pass, so one trigger cannot also carry the
            // layer out of the new state. No time has been spent, so that state plays all that
            // remains.
            ConsumeTriggers(*now);
            EnterState(l, now->to, now->duration, 0.0f);
            continue;
        }

        float length = std::max(1e-6f, StateLength(state));
        float rate = StateSpeed(state) / length;  // normalised time per second
        // A two-second state at speed 1 has a rate of 0.5, so 0.1 s moves its time by 0.05.
        float from = l.time, to = l.time + remaining * rate;
        if (rate <= 0.0f || remaining <= 0.0f) return;  // speed 0: frozen, nothing fires
        // The earliest exit-time transition reached in this step.
        const AnimatorTransition* exit = nullptr;
        float exitAt = 0.0f;
        const AnimationClip* clip = DominantClip(state);
        bool loops = clip && clip->loop;
        for (const auto& t : def.transitions) {
            if (!t.hasExitTime || t.from != l.state) continue;
            float point = t.exitTime;
            // In a loop, an exit time below 1 recurs every cycle, while one of 1 or more counts
            // cycles from the state's start and is handled by the other branch.
            if (loops && t.exitTime < 1.0f) {
                // For an exit time of 0.75 and a current time of 2.8, 2.75 has passed and the next
                // chance is 3.75. A point exactly at the current time was dealt with by the
                // previous step, unless the state has just been entered.
                point = std::floor(from) + t.exitTime;
                if (point < from || (point == from && !l.fresh)) point += 1.0f;
            } else if (from > point) {
                point = from;  // past the exit time of a one-shot: leaves as soon as the conditions hold
            }
            // Conditions are read before this pass fires its events, so a parameter set by an
            // event cannot open an exit in the same pass.
            if (point < from || point > to || !ConditionsHold(t)) continue;
            if (!exit || point < exitAt) {
                exit = &t;
                exitAt = point;
            }
        }
        bool fresh = l.fresh;
        // Cleared before the events fire; left set, a state's first step would look like a Play
        // from a handler and its time would not advance.
        l.fresh = false;
        // An event may Play a state (fresh again): that state starts where Play put it.
        if (!exit) {
            FireEvents(state, from, to, fresh);
            if (self && !_layers[index].fresh) _layers[index].time = to;
            return;
        }
        FireEvents(state, from, exitAt, fresh);
        if (!self || _layers[index].fresh) return;
        // Leaving at 1.0 from 0.9 with a rate of 0.5 uses 0.2 s; of a 0.5 s step, the next state
        // gets 0.3 s.
        remaining -= (exitAt - from) / rate;
        ConsumeTriggers(*exit);
        EnterState(_layers[index], exit->to, exit->duration, 0.0f);
    }
}

void Animator::Advance(float deltaSeconds) {
    if (!_controller || !Enabled()) return;
    float dt = deltaSeconds * speed;
    // A bad or negative step becomes zero instead of returning: immediate transitions are still
    // taken and the pose is still applied.
    if (!std::isfinite(dt) || dt < 0.0f) dt = 0.0f;
    Ref<Animator> self(this);
    for (int i = 0; i < LayerCount() && self; ++i) AdvanceLayer(i, dt);
    if (self) ApplyPose();
}

// Unmarks just the slots in use and keeps the storage, so the cost follows the bones posed and not
// the size of the rig.
void Animator::PoseBuffer::Clear() {
    for (int slot : order) has[static_cast<size_t>(slot)] = 0;
    order.clear();
}

BonePose* Animator::PoseBuffer::Find(int slot) {
    auto i = static_cast<size_t>(slot);
    return i < has.size() && has[i] ? &value[i] : nullptr;
}

// May grow the storage, which invalidates pointers and references taken from this buffer earlier.
// A newly marked slot still holds an old pose, so callers assign the whole value.
BonePose& Animator::PoseBuffer::Put(int slot) {
    auto i = static_cast<size_t>(slot);
    if (i >= has.size()) {
        has.resize(i + 1, 0);
        value.resize(i + 1);
    }
    if (!has[i]) {
        has[i] = 1;
        order.push_back(slot);
    }
    return value[i];
}

// Everything indexed by slot must go together: a buffer or track list kept from before would pose
// the wrong bones once the numbers are given out again.
void Animator::ForgetBones() {
    _slots.clear();
    _slotOf.clear();
    _trackSlots.clear();
    for (PoseBuffer* b : {&_result, &_layerPose, &_fadePose, &_otherPose}) *b = {};
}

int Animator::Slot(const std::string& path) {
    // The current slot count becomes the number of a new path; a known path keeps the number it
    // has.
    auto [it, added] = _slotOf.try_emplace(path, static_cast<int>(_slots.size()));
    if (added) _slots.push_back({path, {}, {}});
    return it->second;
}

Transform* Animator::Bone(int slot) {
    BoneSlot& s = _slots[static_cast<size_t>(slot)];
    // A bone not found is searched for again on each call, so one added later is picked up.
    if (Transform* t = s.bone.Get()) return t;
    Transform* t = s.path.empty() ? &GetTransform() : GetTransform().Find(s.path);
    s.bone = Ref<Transform>(t);
    return t;
}

// True when the layer may pose the bone. The answer is cached per slot and layer, with -1 meaning
// not asked yet.
bool Animator::Masks(int layer, int slot) {
    BoneSlot& s = _slots[static_cast<size_t>(slot)];
    auto i = static_cast<size_t>(layer);
    if (i >= s.masked.size()) s.masked.resize(i + 1, -1);
    if (s.masked[i] < 0) s.masked[i] = _controller->layers[i].Masks(s.path) ? 1 : 0;
    return s.masked[i] == 1;
}

void Animator::SampleClip(const AnimationClip& clip, float normalizedTime, PoseBuffer& out) {
    // For a two-second clip, 2.25 samples 0.5 s when it loops, and the final pose at 2 s when it
    // does not.
    float t = clip.loop ? (normalizedTime - std::floor(normalizedTime)) * clip.length
                        : Mathf::Clamp01(normalizedTime) * clip.length;
    auto [it, added] = _trackSlots.try_emplace(&clip);
    std::vector<int>& slots = it->second;
    if (added)
        for (const auto& track : clip.tracks) slots.push_back(Slot(track.path));
    for (size_t i = 0; i < clip.tracks.size(); ++i) out.Put(slots[i]) = clip.Sample(i, t);
}

// Bones that only the other buffer has are copied whole, and bones that only this one has stay
// unchanged.
void Animator::PoseBuffer::BlendIn(const PoseBuffer& other, float t) {
    for (int slot : other.order) {
        const BonePose& pose = other.value[static_cast<size_t>(slot)];
        if (BonePose* have = Find(slot))
            *have = Mix(*have, pose, t);
        else
            Put(slot) = pose;
    }
}

// Uses _otherPose as scratch space for the second blend child, so out must be a different buffer.
void Animator::SampleState(const AnimatorLayer& def, int stateIndex, float time, PoseBuffer& out) {
    out.Clear();
    const AnimatorState& s = def.states[stateIndex];
    if (s.blendParameter.empty()) {
        if (s.clip) SampleClip(*s.clip, time, out);
        return;
    }
    if (s.blend.empty()) return;
    float x = Parameter(s.blendParameter);
    // Finds the first threshold not below the parameter. With 0, 2 and 6 and a parameter of 3, the
    // children at 2 and 6 are mixed with a weight of 0.25.
    size_t hi = 0;
    while (hi < s.blend.size() && s.blend[hi].threshold < x) ++hi;
    if (hi == 0 || hi == s.blend.size()) {
        SampleClip(*s.blend[hi == 0 ? 0 : s.blend.size() - 1].clip, time, out);
        return;
    }
    const BlendChild& a = s.blend[hi - 1];
    const BlendChild& b = s.blend[hi];
    // Both children are sampled at the same normalised time, which keeps clips of different
    // lengths in phase.
    SampleClip(*a.clip, time, out);
    _otherPose.Clear();
    SampleClip(*b.clip, time, _otherPose);
    float span = b.threshold - a.threshold;
    out.BlendIn(_otherPose, span > 0 ? (x - a.threshold) / span : 0.0f);
}

void Animator::ApplyPose() {
    _result.Clear();
    for (int i = 0; i < LayerCount(); ++i) {
        const AnimatorLayer& def = _controller->layers[i];
        const LayerRuntime& l = _layers[i];
        if (l.state < 0 || (i > 0 && l.weight <= 0.0f)) continue;
        SampleState(def, l.state, l.time, _layerPose);
        if (l.fadeFrom >= 0) {
            SampleState(def, l.fadeFrom, l.fadeFromTime, _fadePose);
            // The blend runs from the old state towards the new one: 0.1 s into a 0.4 s fade gives
            // 0.25. The result lands in _fadePose, and the swap puts it where the code below reads
            // it.
            _fadePose.BlendIn(_layerPose, l.fadeDuration > 0 ? Mathf::Clamp01(l.fadeElapsed / l.fadeDuration) : 1.0f);
            std::swap(_fadePose, _layerPose);
        }
        float weight = i == 0 ? 1.0f : l.weight;
        for (int slot : _layerPose.order) {
            const BonePose& pose = _layerPose.value[static_cast<size_t>(slot)];
            if (!Masks(i, slot)) continue;
            BonePose* have = _result.Find(slot);
            if (!have || weight >= 1.0f) {
                if (!have && weight < 1.0f) {
                    // Blend over the bone's current pose.
                    Transform* t = Bone(slot);
                    if (!t) continue;
                    BonePose current{t->LocalPosition(), t->LocalRotation(), t->LocalScale()};
                    _result.Put(slot) = Mix(current, pose, weight);
                } else {
                    // At full weight the layer's pose replaces everything lower layers gave this
                    // bone, channels it lacks included.
                    _result.Put(slot) = pose;
                }
            } else {
                *have = Mix(*have, pose, weight);
            }
        }
    }
    // Transforms are written once all layers are combined, so each bone is set at most once per
    // step. Tracks whose bone is missing are passed over.
    for (int slot : _result.order) {
        Transform* t = Bone(slot);
        if (!t) continue;
        const BonePose& pose = _result.value[static_cast<size_t>(slot)];
        bool root = _slots[static_cast<size_t>(slot)].path.empty();
        // Without root motion only the object's own position is held back; its rotation and scale
        // still follow the clip.
        const bool moves = pose.position && (!root || applyRootMotion);
        t->SetLocalPose(moves ? &*pose.position : nullptr, pose.rotation ? &*pose.rotation : nullptr,
                        pose.scale ? &*pose.scale : nullptr);
    }
}

}  // namespace engine
