/*
 * Turns controller JSON into an AnimatorController, refusing the document at the first fault it
 * finds. Parse and Load wrap ParseController in the shared document readers, which turn its
 * exceptions into the error of a ControllerLoadResult; Cached adds one shared copy per path on
 * top. Parameters are read first, then clips, then layers, because states and conditions are
 * checked against the names already gathered. Within a layer the states come before the default
 * and the transitions, which are stored as indexes into the state list.
 */
#include "engine/anim/ControllerFile.h"

#include "engine/anim/JsonRead.h"
#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

#include <map>
#include <stdexcept>

namespace engine {

namespace {

using nlohmann::json;
using namespace animjson;

// Builds one clip from its JSON object. `where` is the location so far and nested values append
// their own part, so a bad key time is reported at a place like "file:
// clips.Swing.tracks[0].rotation[1][0]".
std::shared_ptr<AnimationClip> ParseClip(const std::string& name, const json& j, const std::string& where) {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = name;
    clip->length = Number(Member(j, "length", where), where + ".length");
    if (clip->length <= 0.0f) Fail(where + ".length", "must be above 0");
    if (j.contains("loop")) {
        if (!j["loop"].is_boolean()) Fail(where + ".loop", "expected true or false");
        clip->loop = j["loop"].get<bool>();
    }
    if (j.contains("tracks")) {
        const json& tracks = j["tracks"];
        if (!tracks.is_array()) Fail(where + ".tracks", "expected a list");
        for (size_t i = 0; i < tracks.size(); ++i) {
            std::string at = where + ".tracks[" + std::to_string(i) + "]";
            BoneTrack track;
            track.path = tracks[i].contains("path") ? Text(tracks[i]["path"], at + ".path") : "";
            if (tracks[i].contains("position")) track.positions = Keys<Vector3>(tracks[i]["position"], at + ".position", Vec);
            if (tracks[i].contains("scale")) track.scales = Keys<Vector3>(tracks[i]["scale"], at + ".scale", Vec);
            // The file's Euler degrees become quaternions here, so only orientations are kept:
            // keys of [0, 0, 0] and [0, 360, 0] describe the same one, and a full turn needs keys
            // in between.
            if (tracks[i].contains("rotation"))
                track.rotations = Keys<Quaternion>(tracks[i]["rotation"], at + ".rotation",
                                                   [](const json& v, const std::string& w) { return Quaternion::Euler(Vec(v, w)); });
            clip->tracks.push_back(std::move(track));
        }
    }
    if (j.contains("events")) {
        const json& events = j["events"];
        if (!events.is_array()) Fail(where + ".events", "expected a list");
        for (size_t i = 0; i < events.size(); ++i) {
            std::string at = where + ".events[" + std::to_string(i) + "]";
            AnimationEvent e;
            e.time = Number(Member(events[i], "time", at), at + ".time");
            // Both ends count as inside: in a clip of length 0.6 an event at 0 or 0.6 is accepted
            // and one at 0.7 is refused.
            if (e.time < 0.0f || e.time > clip->length) Fail(at + ".time", "outside the clip");
            e.function = Text(Member(events[i], "function", at), at + ".function");
            if (events[i].contains("string")) e.stringParameter = Text(events[i]["string"], at + ".string");
            if (events[i].contains("float")) e.floatParameter = Number(events[i]["float"], at + ".float");
            if (events[i].contains("int")) e.intParameter = static_cast<int>(Number(events[i]["int"], at + ".int"));
            clip->events.push_back(std::move(e));
        }
        clip->SortEvents();
    }
    return clip;
}

// Maps the condition text to its mode by exact, case-sensitive match. "trigger" is a second
// spelling of "if", so both are stored as the same mode.
ConditionMode Mode(const std::string& text, const std::string& where) {
    static const std::map<std::string, ConditionMode> modes = {
        {"if", ConditionMode::If},       {"ifnot", ConditionMode::IfNot},   {"trigger", ConditionMode::If},
        {">", ConditionMode::Greater},   {"<", ConditionMode::Less},        {"==", ConditionMode::Equals},
        {"!=", ConditionMode::NotEqual}};
    auto it = modes.find(text);
    if (it == modes.end()) Fail(where, "unknown condition \"" + text + "\"");
    return it->second;
}

// Builds the whole controller or throws. A controller that comes back has at least one layer, each
// layer has at least one state, each state has either a clip or a non-empty blend, and the default
// and transition indexes point at existing states, apart from kAnyState as a source.
std::shared_ptr<AnimatorController> ParseController(const json& root, const std::string& file) {
    auto c = std::make_shared<AnimatorController>();
    c->name = file;
    if (root.contains("parameters")) {
        const json& ps = root["parameters"];
        if (!ps.is_array()) Fail(file + ": parameters", "expected a list");
        for (size_t i = 0; i < ps.size(); ++i) {
            std::string at = file + ": parameters[" + std::to_string(i) + "]";
            AnimatorParameter p;
            p.name = Text(Member(ps[i], "name", at), at + ".name");
            std::string type = Text(Member(ps[i], "type", at), at + ".type");
            if (type == "float") p.type = AnimatorParameterType::Float;
            else if (type == "int") p.type = AnimatorParameterType::Int;
            else if (type == "bool") p.type = AnimatorParameterType::Bool;
            else if (type == "trigger") p.type = AnimatorParameterType::Trigger;
            else Fail(at + ".type", "unknown type \"" + type + "\"");
            if (ps[i].contains("default")) {
                const json& d = ps[i]["default"];
                // Every parameter type keeps its default as a float: true is stored as 1, false as
                // 0, and a plain number is taken as it is, also for a bool or trigger.
                p.defaultValue = d.is_boolean() ? (d.get<bool>() ? 1.0f : 0.0f) : Number(d, at + ".default");
            }
            c->parameters.push_back(p);
        }
    }
    // This map lasts only for the parse. States hold shared pointers to the clips they name, so
    // two states naming "Idle" share one clip, and a clip no state names is freed on return.
    std::map<std::string, std::shared_ptr<AnimationClip>> clips;
    if (root.contains("clips")) {
        if (!root["clips"].is_object()) Fail(file + ": clips", "expected an object of named clips");
        for (auto& [name, j] : root["clips"].items()) clips[name] = ParseClip(name, j, file + ": clips." + name);
    }
    auto clipNamed = [&](const json& j, const std::string& where) {
        std::string name = Text(j, where);
        auto it = clips.find(name);
        if (it == clips.end()) Fail(where, "no clip named \"" + name + "\"");
        return std::shared_ptr<const AnimationClip>(it->second);
    };
    auto checkParameter = [&](const std::string& name, const std::string& where) {
        if (c->FindParameter(name) < 0) Fail(where, "no parameter named \"" + name + "\"");
    };
    const json& layers = Member(root, "layers", file);
    if (!layers.is_array() || layers.empty()) Fail(file + ": layers", "expected at least one layer");
    for (size_t li = 0; li < layers.size(); ++li) {
        std::string at = file + ": layers[" + std::to_string(li) + "]";
        const json& lj = layers[li];
        AnimatorLayer layer;
        layer.name = lj.contains("name") ? Text(lj["name"], at + ".name") : "Layer " + std::to_string(li);
        if (lj.contains("weight")) layer.defaultWeight = Number(lj["weight"], at + ".weight");
        if (lj.contains("mask")) {
            if (!lj["mask"].is_array()) Fail(at + ".mask", "expected a list of bone paths");
            for (auto& m : lj["mask"]) layer.mask.push_back(Text(m, at + ".mask"));
        }
        const json& states = Member(lj, "states", at);
        if (!states.is_array() || states.empty()) Fail(at + ".states", "expected at least one state");
        for (size_t si = 0; si < states.size(); ++si) {
            std::string sat = at + ".states[" + std::to_string(si) + "]";
            AnimatorState s;
            s.name = Text(Member(states[si], "name", sat), sat + ".name");
            // The current state is not in the list yet, so a hit means an earlier one has the same
            // name. Names must be unique within a layer because FindState returns the first match,
            // and the default and the transitions refer to states by name.
            if (layer.FindState(s.name) >= 0) Fail(sat + ".name", "duplicate state \"" + s.name + "\"");
            if (states[si].contains("speed")) s.speed = Number(states[si]["speed"], sat + ".speed");
            if (states[si].contains("speedParameter")) {
                s.speedParameter = Text(states[si]["speedParameter"], sat + ".speedParameter");
                checkParameter(s.speedParameter, sat + ".speedParameter");
            }
            // A clip takes precedence: when a state gives both, its blend is not read.
            if (states[si].contains("clip")) {
                s.clip = clipNamed(states[si]["clip"], sat + ".clip");
            } else if (states[si].contains("blend")) {
                const json& b = states[si]["blend"];
                s.blendParameter = Text(Member(b, "parameter", sat + ".blend"), sat + ".blend.parameter");
                checkParameter(s.blendParameter, sat + ".blend.parameter");
                const json& children = Member(b, "children", sat + ".blend");
                if (!children.is_array() || children.empty()) Fail(sat + ".blend.children", "expected [threshold, clip] pairs");
                for (size_t k = 0; k < children.size(); ++k) {
                    std::string cat = sat + ".blend.children[" + std::to_string(k) + "]";
                    if (!children[k].is_array() || children[k].size() != 2) Fail(cat, "expected [threshold, clip]");
                    s.blend.push_back({Number(children[k][0], cat + "[0]"), clipNamed(children[k][1], cat + "[1]")});
                }
                // Children may be listed in any order, but the blend is kept sorted by threshold:
                // [[1, "Run"], [0, "Idle"]] ends as Idle, Run. The stable sort leaves children
                // with equal thresholds in file order.
                std::stable_sort(s.blend.begin(), s.blend.end(),
                                 [](const BlendChild& a, const BlendChild& b) { return a.threshold < b.threshold; });
            } else {
                Fail(sat, "needs a \"clip\" or a \"blend\"");
            }
            layer.states.push_back(std::move(s));
        }
        if (lj.contains("default")) {
            std::string name = Text(lj["default"], at + ".default");
            layer.defaultState = layer.FindState(name);
            if (layer.defaultState < 0) Fail(at + ".default", "no state named \"" + name + "\"");
        }
        if (lj.contains("transitions")) {
            const json& ts = lj["transitions"];
            if (!ts.is_array()) Fail(at + ".transitions", "expected a list");
            for (size_t ti = 0; ti < ts.size(); ++ti) {
                std::string tat = at + ".transitions[" + std::to_string(ti) + "]";
                AnimatorTransition t;
                std::string from = Text(Member(ts[ti], "from", tat), tat + ".from");
                if (from == "Any") {
                    t.from = AnimatorTransition::kAnyState;
                } else {
                    t.from = layer.FindState(from);
                    // FindState reports an unknown name as -1, the same value as kAnyState, so
                    // without this check a misspelt source would become an any-state transition.
                    if (t.from < 0) Fail(tat + ".from", "no state named \"" + from + "\"");
                }
                std::string to = Text(Member(ts[ti], "to", tat), tat + ".to");
                t.to = layer.FindState(to);
                if (t.to < 0) Fail(tat + ".to", "no state named \"" + to + "\"");
                // The presence of the field switches the exit time on, so even an explicit 0
                // counts as having one.
                if (ts[ti].contains("exitTime")) {
                    t.hasExitTime = true;
                    t.exitTime = Number(ts[ti]["exitTime"], tat + ".exitTime");
                }
                // Negative durations are raised to 0 instead of being refused.
                if (ts[ti].contains("duration")) t.duration = std::max(0.0f, Number(ts[ti]["duration"], tat + ".duration"));
                if (ts[ti].contains("conditions")) {
                    const json& cs = ts[ti]["conditions"];
                    if (!cs.is_array()) Fail(tat + ".conditions", "expected a list");
                    for (size_t ci = 0; ci < cs.size(); ++ci) {
                        std::string cat = tat + ".conditions[" + std::to_string(ci) + "]";
                        // The threshold is optional: ["Hit", "if"] leaves it at 0, while ["Speed",
                        // ">", 0.5] sets it.
                        if (!cs[ci].is_array() || cs[ci].size() < 2) Fail(cat, "expected [parameter, mode, threshold?]");
                        TransitionCondition cond;
                        cond.parameter = Text(cs[ci][0], cat + "[0]");
                        checkParameter(cond.parameter, cat + "[0]");
                        cond.mode = Mode(Text(cs[ci][1], cat + "[1]"), cat + "[1]");
                        if (cs[ci].size() > 2) cond.threshold = Number(cs[ci][2], cat + "[2]");
                        t.conditions.push_back(cond);
                    }
                }
                // An exit time is measured in the source state's normalised time, and an any-state
                // transition has no single source state to measure.
                if (t.from == AnimatorTransition::kAnyState && t.hasExitTime)
                    Fail(tat + ".exitTime", "an any-state transition cannot have an exit time");
                layer.transitions.push_back(std::move(t));
            }
        }
        c->layers.push_back(std::move(layer));
    }
    return c;
}

}  // namespace

// sourceName serves twice: it becomes the controller's name and it opens the error messages.
ControllerLoadResult ControllerFile::Parse(const std::string& jsonText, const std::string& sourceName) {
    return ParseDocument<ControllerLoadResult>(jsonText, sourceName,
                                               [&](const json& root) { return ParseController(root, sourceName); });
}

ControllerLoadResult ControllerFile::Load(const std::filesystem::path& file) {
    return LoadDocument<ControllerLoadResult>(file, Parse);
}

// Looks up the cache by path and loads on a miss. An entry stays until the program ends, so later
// changes to the file are not seen. A failed load is not stored, which means the next call tries
// the file again and logs again if it still fails.
std::shared_ptr<const AnimatorController> ControllerFile::Cached(const std::filesystem::path& file) {
    static std::map<std::string, std::shared_ptr<const AnimatorController>> cache;
    // Normalising is purely textual: "anim/./a.json" and "anim/a.json" share an entry, but a
    // relative and an absolute path to one file get separate ones.
    std::string key = file.lexically_normal().string();
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    ControllerLoadResult r = Load(file);
    if (!r.controller) {
        Log::Error("Animator controller not loaded: {}", r.error);
        return nullptr;
    }
    cache[key] = r.controller;
    return r.controller;
}

}  // namespace engine
