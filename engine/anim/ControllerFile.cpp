/*
 * Turns the JSON text of an animator controller into an AnimatorController that states, layers and
 * transitions can share clips from. Control runs top down: parameters first, then clips into a
 * temporary map, then layers, because states and transitions look up parameters and clips by name
 * while they are read. Within a layer, states come before the default state and the transitions,
 * which are stored as indexes into the state list. One AnimFileReader passes through every step,
 * and its Fail ends the parse at the first bad value. The public entry points differ in how a
 * failure reaches the caller and in whether the result is kept.
 */
#include "engine/anim/ControllerFile.h"

#include "engine/anim/AnimFileReader.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <map>

namespace engine {

namespace {

// Builds one clip from its JSON object. The length must be read before the events, since each
// event time is checked against it.
std::shared_ptr<AnimationClip> ParseClip(const std::string& name, const DataValue& j, AnimFileReader& r) {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = name;
    DataValue length = r.Member(j, "length");
    r.At("length", [&] {
        clip->length = r.Number(length);
        // Zero is refused as well as negatives, so every clip that gets past here has a real
        // duration.
        if (clip->length <= 0.0f) r.Fail("must be above 0");
    });
    r.Optional(j, "loop", [&](const DataValue& v) {
        if (!v.IsBool()) r.Fail("expected true or false");
        clip->loop = v.AsBool();
    });
    r.Optional(j, "tracks", [&](const DataValue& tracks) {
        r.Each(tracks, "expected a list", [&](const DataValue& t) {
            BoneTrack track;
            r.Optional(t, "path", [&](const DataValue& v) { track.path = r.Text(v); });
            r.Optional(t, "position", [&](const DataValue& v) { track.positions = r.VectorKeys(v); });
            r.Optional(t, "scale", [&](const DataValue& v) { track.scales = r.VectorKeys(v); });
            r.Optional(t, "rotation", [&](const DataValue& v) { track.rotations = r.EulerKeys(v); });
            clip->tracks.push_back(std::move(track));
        });
    });
    r.Optional(j, "events", [&](const DataValue& events) {
        r.Each(events, "expected a list", [&](const DataValue& ev) {
            AnimationEvent e;
            DataValue time = r.Member(ev, "time");
            e.time = r.At("time", [&] {
                float t = r.Number(time);
                // Both ends are allowed: in a clip of length 2, events at 0 and at 2 are accepted
                // and one at 2.1 is refused.
                if (t < 0.0f || t > clip->length) r.Fail("outside the clip");
                return t;
            });
            DataValue function = r.Member(ev, "function");
            e.function = r.At("function", [&] { return r.Text(function); });
            r.Optional(ev, "string", [&](const DataValue& v) { e.stringParameter = r.Text(v); });
            r.Optional(ev, "float", [&](const DataValue& v) { e.floatParameter = r.Number(v); });
            // The number is read as a float and cut toward zero, so 2.9 becomes 2 and -2.9 becomes
            // -2.
            r.Optional(ev, "int",
                       [&](const DataValue& v) { e.intParameter = static_cast<int>(r.Number(v)); });
            clip->events.push_back(std::move(e));
        });
        // The file may list events in any order; sorting once here gives playback the time order
        // it promises for firing.
        clip->SortEvents();
    });
    return clip;
}

// Maps a condition's text to its mode. "trigger" is another spelling of "if", so both give the
// same test and the parameter's own type is what marks it as a trigger.
ConditionMode Mode(const std::string& text, const AnimFileReader& r) {
    static const std::map<std::string, ConditionMode> modes = {
        {"if", ConditionMode::If},       {"ifnot", ConditionMode::IfNot},   {"trigger", ConditionMode::If},
        {">", ConditionMode::Greater},   {"<", ConditionMode::Less},        {"==", ConditionMode::Equals},
        {"!=", ConditionMode::NotEqual}};
    auto it = modes.find(text);
    // The return below reads through the iterator, so this relies on Fail not coming back.
    if (it == modes.end()) r.Fail("unknown condition \"" + text + "\"");
    return it->second;
}

// Appends to the controller directly, so the parameters are already there for FindParameter when
// the layers are read.
void ParseParameters(const DataValue& ps, AnimatorController& c, AnimFileReader& r) {
    r.Each(ps, "expected a list", [&](const DataValue& pj) {
        AnimatorParameter p;
        DataValue name = r.Member(pj, "name");
        p.name = r.At("name", [&] { return r.Text(name); });
        DataValue typeValue = r.Member(pj, "type");
        r.At("type", [&] {
            std::string type = r.Text(typeValue);
            if (type == "float") p.type = AnimatorParameterType::Float;
            else if (type == "int") p.type = AnimatorParameterType::Int;
            else if (type == "bool") p.type = AnimatorParameterType::Bool;
            else if (type == "trigger") p.type = AnimatorParameterType::Trigger;
            else r.Fail("unknown type \"" + type + "\"");
        });
        r.Optional(pj, "default", [&](const DataValue& d) {
            // All types keep their default as a float: true becomes 1, false becomes 0, and a
            // number is stored as written whatever the declared type.
            p.defaultValue = d.IsBool() ? (d.AsBool() ? 1.0f : 0.0f) : r.Number(d);
        });
        c.parameters.push_back(p);
    });
}

// Reads layers against the controller's parameters and the parsed clips. It holds only references,
// so the controller, the clip map and the reader must outlive it.
class LayerReader {
public:
    LayerReader(AnimatorController& c, const std::map<std::string, std::shared_ptr<AnimationClip>>& clips,
                AnimFileReader& r)
        : _c(c), _clips(clips), _r(r) {}

    AnimatorLayer Read(const DataValue& lj, std::size_t index) {
        AnimatorLayer layer;
        // Used when the file gives no name; the index counts from 0, so the first unnamed layer is
        // "Layer 0".
        layer.name = "Layer " + std::to_string(index);
        _r.Optional(lj, "name", [&](const DataValue& v) { layer.name = _r.Text(v); });
        _r.Optional(lj, "weight", [&](const DataValue& v) { layer.defaultWeight = _r.Number(v); });
        _r.Optional(lj, "mask", [&](const DataValue& mask) {
            if (!mask.IsArray()) _r.Fail("expected a list of bone paths");
            for (std::size_t i = 0; i < mask.Size(); ++i) layer.mask.push_back(_r.Text(mask[i]));
        });
        DataValue states = _r.Member(lj, "states");
        _r.At("states", [&] {
            if (!states.IsArray() || states.Size() == 0) _r.Fail("expected at least one state");
            // Each state is added as soon as it is read, so State sees the earlier ones in the
            // layer and can refuse a repeated name.
            _r.Each(states, "", [&](const DataValue& s) { layer.states.push_back(State(s, layer)); });
        });
        // Without this entry the default stays 0, the first state, which exists because an empty
        // state list was refused above.
        _r.Optional(lj, "default", [&](const DataValue& v) {
            std::string name = _r.Text(v);
            layer.defaultState = layer.FindState(name);
            if (layer.defaultState < 0) _r.Fail("no state named \"" + name + "\"");
        });
        // Read after all states, so a transition may name any state of the layer, wherever it
        // stands in the list.
        _r.Optional(lj, "transitions", [&](const DataValue& ts) {
            _r.Each(ts, "expected a list",
                    [&](const DataValue& t) { layer.transitions.push_back(Transition(t, layer)); });
        });
        return layer;
    }

private:
    std::shared_ptr<const AnimationClip> ClipNamed(const DataValue& v) {
        std::string name = _r.Text(v);
        auto it = _clips.find(name);
        if (it == _clips.end()) _r.Fail("no clip named \"" + name + "\"");
        return it->second;
    }
    // A parameter's name at the current location, which must name a parameter.
    std::string Parameter(const DataValue& v) {
        std::string name = _r.Text(v);
        if (_c.FindParameter(name) < 0) _r.Fail("no parameter named \"" + name + "\"");
        return name;
    }

    // Reads one state, which needs a clip or a blend. If both are given, the clip wins and the
    // blend is not read.
    AnimatorState State(const DataValue& sj, const AnimatorLayer& layer) {
        AnimatorState s;
        DataValue name = _r.Member(sj, "name");
        s.name = _r.At("name", [&] {
            std::string n = _r.Text(name);
            if (layer.FindState(n) >= 0) _r.Fail("duplicate state \"" + n + "\"");
            return n;
        });
        _r.Optional(sj, "speed", [&](const DataValue& v) { s.speed = _r.Number(v); });
        _r.Optional(sj, "speedParameter", [&](const DataValue& v) { s.speedParameter = Parameter(v); });
        if (DataValue clip = sj.Find("clip"); !clip.IsAbsent()) {
            s.clip = _r.At("clip", [&] { return ClipNamed(clip); });
        } else if (DataValue b = sj.Find("blend"); !b.IsAbsent()) {
            _r.At("blend", [&] {
                DataValue parameter = _r.Member(b, "parameter");
                s.blendParameter = _r.At("parameter", [&] { return Parameter(parameter); });
                DataValue children = _r.Member(b, "children");
                _r.At("children", [&] {
                    if (!children.IsArray() || children.Size() == 0)
                        _r.Fail("expected [threshold, clip] pairs");
                    _r.Each(children, "", [&](const DataValue& child) {
                        if (!child.IsArray() || child.Size() != 2) _r.Fail("expected [threshold, clip]");
                        float threshold = _r.At(std::size_t{0}, [&] { return _r.Number(child[0]); });
                        s.blend.push_back(
                            {threshold, _r.At(std::size_t{1}, [&] { return ClipNamed(child[1]); })});
                    });
                });
            });
            // AnimatorState expects its blend sorted by threshold, so children written as 5, 0, 2
            // are stored as 0, 2, 5. Equal thresholds keep their file order.
            std::stable_sort(s.blend.begin(), s.blend.end(), [](const BlendChild& a, const BlendChild& b) {
                return a.threshold < b.threshold;
            });
        } else {
            _r.Fail("needs a \"clip\" or a \"blend\"");
        }
        return s;
    }

    AnimatorTransition Transition(const DataValue& tj, const AnimatorLayer& layer) {
        AnimatorTransition t;
        DataValue from = _r.Member(tj, "from");
        _r.At("from", [&] {
            std::string name = _r.Text(from);
            // "Any" is tested before the state names, so as a source it always means any state.
            if (name == "Any") {
                t.from = AnimatorTransition::kAnyState;
            } else {
                t.from = layer.FindState(name);
                if (t.from < 0) _r.Fail("no state named \"" + name + "\"");
            }
        });
        DataValue to = _r.Member(tj, "to");
        _r.At("to", [&] {
            std::string name = _r.Text(to);
            t.to = layer.FindState(name);
            if (t.to < 0) _r.Fail("no state named \"" + name + "\"");
        });
        _r.Optional(tj, "exitTime", [&](const DataValue& v) {
            // Giving a time is what turns the exit time on; there is no separate flag in the file.
            t.hasExitTime = true;
            t.exitTime = _r.Number(v);
        });
        // A negative duration becomes 0 instead of failing the load.
        _r.Optional(tj, "duration", [&](const DataValue& v) { t.duration = std::max(0.0f, _r.Number(v)); });
        _r.Optional(tj, "conditions", [&](const DataValue& cs) {
            _r.Each(cs, "expected a list", [&](const DataValue& cj) {
                if (!cj.IsArray() || cj.Size() < 2) _r.Fail("expected [parameter, mode, threshold?]");
                TransitionCondition cond;
                cond.parameter = _r.At(std::size_t{0}, [&] { return Parameter(cj[0]); });
                cond.mode = _r.At(std::size_t{1}, [&] { return Mode(_r.Text(cj[1]), _r); });
                // The threshold may be left out and is then 0, so ["speed", ">"] tests for a value
                // above 0.
                if (cj.Size() > 2) cond.threshold = _r.At(std::size_t{2}, [&] { return _r.Number(cj[2]); });
                t.conditions.push_back(cond);
            });
        });
        // Checked last because it needs both the source and the exit time. An exit time is
        // measured in the source state's normalised time, and an any-state transition has no
        // single source.
        if (t.from == AnimatorTransition::kAnyState && t.hasExitTime)
            _r.At("exitTime", [&] { _r.Fail("an any-state transition cannot have an exit time"); });
        return t;
    }

    AnimatorController& _c;
    const std::map<std::string, std::shared_ptr<AnimationClip>>& _clips;
    AnimFileReader& _r;
};

// Reads the whole document in dependency order; moving layers ahead of parameters or clips would
// make their name lookups fail.
std::shared_ptr<AnimatorController> ParseController(AnimFileReader& r) {
    DataValue root = r.Root();
    auto c = std::make_shared<AnimatorController>();
    c->name = r.File();
    r.Optional(root, "parameters", [&](const DataValue& ps) { ParseParameters(ps, *c, r); });
    // Lives only for this parse. States share ownership of the clips they name, so two states
    // using one name get the same object, and a clip no state uses is checked and then dropped.
    std::map<std::string, std::shared_ptr<AnimationClip>> clips;
    r.Optional(root, "clips", [&](const DataValue& cj) {
        if (!cj.IsObject()) r.Fail("expected an object of named clips");
        for (const std::string& name : cj.Keys())
            r.At(name.c_str(), [&] { clips[name] = ParseClip(name, cj.Find(name), r); });
    });
    DataValue layers = r.Member(root, "layers");
    r.At("layers", [&] {
        if (!layers.IsArray() || layers.Size() == 0) r.Fail("expected at least one layer");
        LayerReader reader(*c, clips, r);
        // The size is taken before the new layer is added, so it equals that layer's index.
        r.Each(layers, "",
               [&](const DataValue& l) { c->layers.push_back(reader.Read(l, c->layers.size())); });
    });
    return c;
}

}  // namespace

// Returns the controller itself with no result wrapper; a failure in the parse is not handled here
// and goes to the caller.
std::shared_ptr<AnimatorController> ControllerFile::Read(const std::string& jsonText,
                                                         const std::string& file) {
    AnimFileReader reader(jsonText, file, "an animator controller");
    return ParseController(reader);
}

// Runs the same parse as Read but reports through a ControllerLoadResult, which carries either the
// controller or an error text.
ControllerLoadResult ControllerFile::Parse(const std::string& jsonText, const std::string& sourceName) {
    return ReadAnimFile<ControllerLoadResult>(jsonText, sourceName, "an animator controller",
                                              [](AnimFileReader& r) { return ParseController(r); });
}

ControllerLoadResult ControllerFile::Load(const std::filesystem::path& file) {
    return LoadAnimFile<ControllerLoadResult>(file, Parse);
}

// Loads a file once per normalised path and hands every later caller the same shared controller.
// The cache holds its own reference, so entries stay alive until the program ends and later edits
// to the file are not picked up.
std::shared_ptr<const AnimatorController> ControllerFile::Cached(const std::filesystem::path& file) {
    static std::map<std::string, std::shared_ptr<const AnimatorController>> cache;
    // Normalising works on the text alone: "anim/x/../a.json" and "anim/a.json" share an entry,
    // while a relative and an absolute path to one file get two.
    std::string key = file.lexically_normal().string();
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    ControllerLoadResult r = Load(file);
    if (!r.controller) {
        Log::Error("Animator controller not loaded: {}", r.error);
        // Failures are not stored, so the next call for this path tries the load again and logs
        // again if it still fails.
        return nullptr;
    }
    cache[key] = r.controller;
    return r.controller;
}

}  // namespace engine
