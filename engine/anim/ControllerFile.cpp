#include "engine/anim/ControllerFile.h"

#include "engine/anim/AnimFileReader.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <map>

namespace engine {

namespace {

std::shared_ptr<AnimationClip> ParseClip(const std::string& name, const DataValue& j, AnimFileReader& r) {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = name;
    DataValue length = r.Member(j, "length");
    r.At("length", [&] {
        clip->length = r.Number(length);
        if (clip->length <= 0.0f) r.Fail("must be above 0");
    });
    if (DataValue loop = j.Find("loop"); !loop.IsAbsent()) {
        r.At("loop", [&] {
            if (!loop.IsBool()) r.Fail("expected true or false");
        });
        clip->loop = loop.AsBool();
    }
    if (DataValue tracks = j.Find("tracks"); !tracks.IsAbsent()) {
        r.At("tracks", [&] {
            if (!tracks.IsArray()) r.Fail("expected a list");
            for (std::size_t i = 0; i < tracks.Size(); ++i) {
                DataValue t = tracks[i];
                r.At(i, [&] {
                    BoneTrack track;
                    if (DataValue v = t.Find("path"); !v.IsAbsent()) track.path = r.At("path", [&] { return r.Text(v); });
                    if (DataValue v = t.Find("position"); !v.IsAbsent())
                        track.positions = r.At("position", [&] {
                            return r.Keys<Vector3>(v, [&](const DataValue& k) { return r.Vec(k); });
                        });
                    if (DataValue v = t.Find("scale"); !v.IsAbsent())
                        track.scales = r.At("scale", [&] {
                            return r.Keys<Vector3>(v, [&](const DataValue& k) { return r.Vec(k); });
                        });
                    if (DataValue v = t.Find("rotation"); !v.IsAbsent())
                        track.rotations = r.At("rotation", [&] {
                            return r.Keys<Quaternion>(v, [&](const DataValue& k) { return r.Euler(k); });
                        });
                    clip->tracks.push_back(std::move(track));
                });
            }
        });
    }
    if (DataValue events = j.Find("events"); !events.IsAbsent()) {
        r.At("events", [&] {
            if (!events.IsArray()) r.Fail("expected a list");
            for (std::size_t i = 0; i < events.Size(); ++i) {
                DataValue ev = events[i];
                r.At(i, [&] {
                    AnimationEvent e;
                    DataValue time = r.Member(ev, "time");
                    e.time = r.At("time", [&] {
                        float t = r.Number(time);
                        if (t < 0.0f || t > clip->length) r.Fail("outside the clip");
                        return t;
                    });
                    DataValue function = r.Member(ev, "function");
                    e.function = r.At("function", [&] { return r.Text(function); });
                    if (DataValue v = ev.Find("string"); !v.IsAbsent())
                        e.stringParameter = r.At("string", [&] { return r.Text(v); });
                    if (DataValue v = ev.Find("float"); !v.IsAbsent())
                        e.floatParameter = r.At("float", [&] { return r.Number(v); });
                    if (DataValue v = ev.Find("int"); !v.IsAbsent())
                        e.intParameter = static_cast<int>(r.At("int", [&] { return r.Number(v); }));
                    clip->events.push_back(std::move(e));
                });
            }
            clip->SortEvents();
        });
    }
    return clip;
}

ConditionMode Mode(const std::string& text, const AnimFileReader& r) {
    static const std::map<std::string, ConditionMode> modes = {
        {"if", ConditionMode::If},       {"ifnot", ConditionMode::IfNot},   {"trigger", ConditionMode::If},
        {">", ConditionMode::Greater},   {"<", ConditionMode::Less},        {"==", ConditionMode::Equals},
        {"!=", ConditionMode::NotEqual}};
    auto it = modes.find(text);
    if (it == modes.end()) r.Fail("unknown condition \"" + text + "\"");
    return it->second;
}

void ParseParameters(const DataValue& ps, AnimatorController& c, AnimFileReader& r) {
    if (!ps.IsArray()) r.Fail("expected a list");
    for (std::size_t i = 0; i < ps.Size(); ++i) {
        DataValue pj = ps[i];
        r.At(i, [&] {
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
            if (DataValue d = pj.Find("default"); !d.IsAbsent())
                p.defaultValue = d.IsBool() ? (d.AsBool() ? 1.0f : 0.0f) : r.At("default", [&] { return r.Number(d); });
            c.parameters.push_back(p);
        });
    }
}

class LayerReader {
public:
    LayerReader(AnimatorController& c, const std::map<std::string, std::shared_ptr<AnimationClip>>& clips,
                AnimFileReader& r)
        : _c(c), _clips(clips), _r(r) {}

    AnimatorLayer Read(const DataValue& lj, std::size_t index) {
        AnimatorLayer layer;
        if (DataValue v = lj.Find("name"); !v.IsAbsent())
            layer.name = _r.At("name", [&] { return _r.Text(v); });
        else
            layer.name = "Layer " + std::to_string(index);
        if (DataValue v = lj.Find("weight"); !v.IsAbsent())
            layer.defaultWeight = _r.At("weight", [&] { return _r.Number(v); });
        if (DataValue mask = lj.Find("mask"); !mask.IsAbsent()) {
            _r.At("mask", [&] {
                if (!mask.IsArray()) _r.Fail("expected a list of bone paths");
                for (std::size_t i = 0; i < mask.Size(); ++i) layer.mask.push_back(_r.Text(mask[i]));
            });
        }
        DataValue states = _r.Member(lj, "states");
        _r.At("states", [&] {
            if (!states.IsArray() || states.Size() == 0) _r.Fail("expected at least one state");
            for (std::size_t i = 0; i < states.Size(); ++i)
                _r.At(i, [&] { layer.states.push_back(State(states[i], layer)); });
        });
        if (DataValue v = lj.Find("default"); !v.IsAbsent()) {
            _r.At("default", [&] {
                std::string name = _r.Text(v);
                layer.defaultState = layer.FindState(name);
                if (layer.defaultState < 0) _r.Fail("no state named \"" + name + "\"");
            });
        }
        if (DataValue ts = lj.Find("transitions"); !ts.IsAbsent()) {
            _r.At("transitions", [&] {
                if (!ts.IsArray()) _r.Fail("expected a list");
                for (std::size_t i = 0; i < ts.Size(); ++i)
                    _r.At(i, [&] { layer.transitions.push_back(Transition(ts[i], layer)); });
            });
        }
        return layer;
    }

private:
    std::shared_ptr<const AnimationClip> ClipNamed(const DataValue& v) {
        std::string name = _r.Text(v);
        auto it = _clips.find(name);
        if (it == _clips.end()) _r.Fail("no clip named \"" + name + "\"");
        return it->second;
    }
    void CheckParameter(const std::string& name) {
        if (_c.FindParameter(name) < 0) _r.Fail("no parameter named \"" + name + "\"");
    }
    std::string ParameterAt(const char* key, const DataValue& v) {
        return _r.At(key, [&] {
            std::string name = _r.Text(v);
            CheckParameter(name);
            return name;
        });
    }

    AnimatorState State(const DataValue& sj, const AnimatorLayer& layer) {
        AnimatorState s;
        DataValue name = _r.Member(sj, "name");
        s.name = _r.At("name", [&] {
            std::string n = _r.Text(name);
            if (layer.FindState(n) >= 0) _r.Fail("duplicate state \"" + n + "\"");
            return n;
        });
        if (DataValue v = sj.Find("speed"); !v.IsAbsent()) s.speed = _r.At("speed", [&] { return _r.Number(v); });
        if (DataValue v = sj.Find("speedParameter"); !v.IsAbsent()) s.speedParameter = ParameterAt("speedParameter", v);
        if (DataValue clip = sj.Find("clip"); !clip.IsAbsent()) {
            s.clip = _r.At("clip", [&] { return ClipNamed(clip); });
        } else if (DataValue b = sj.Find("blend"); !b.IsAbsent()) {
            _r.At("blend", [&] {
                s.blendParameter = ParameterAt("parameter", _r.Member(b, "parameter"));
                DataValue children = _r.Member(b, "children");
                _r.At("children", [&] {
                    if (!children.IsArray() || children.Size() == 0) _r.Fail("expected [threshold, clip] pairs");
                    for (std::size_t k = 0; k < children.Size(); ++k) {
                        DataValue child = children[k];
                        _r.At(k, [&] {
                            if (!child.IsArray() || child.Size() != 2) _r.Fail("expected [threshold, clip]");
                            float threshold = _r.At(std::size_t{0}, [&] { return _r.Number(child[0]); });
                            s.blend.push_back({threshold, _r.At(std::size_t{1}, [&] { return ClipNamed(child[1]); })});
                        });
                    }
                });
            });
            std::stable_sort(s.blend.begin(), s.blend.end(),
                             [](const BlendChild& a, const BlendChild& b) { return a.threshold < b.threshold; });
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
        if (DataValue v = tj.Find("exitTime"); !v.IsAbsent()) {
            t.hasExitTime = true;
            t.exitTime = _r.At("exitTime", [&] { return _r.Number(v); });
        }
        if (DataValue v = tj.Find("duration"); !v.IsAbsent())
            t.duration = std::max(0.0f, _r.At("duration", [&] { return _r.Number(v); }));
        if (DataValue cs = tj.Find("conditions"); !cs.IsAbsent()) {
            _r.At("conditions", [&] {
                if (!cs.IsArray()) _r.Fail("expected a list");
                for (std::size_t i = 0; i < cs.Size(); ++i) {
                    DataValue cj = cs[i];
                    _r.At(i, [&] {
                        if (!cj.IsArray() || cj.Size() < 2) _r.Fail("expected [parameter, mode, threshold?]");
                        TransitionCondition cond;
                        cond.parameter = _r.At(std::size_t{0}, [&] {
                            std::string name = _r.Text(cj[0]);
                            CheckParameter(name);
                            return name;
                        });
                        cond.mode = _r.At(std::size_t{1}, [&] { return Mode(_r.Text(cj[1]), _r); });
                        if (cj.Size() > 2) cond.threshold = _r.At(std::size_t{2}, [&] { return _r.Number(cj[2]); });
                        t.conditions.push_back(cond);
                    });
                }
            });
        }
        if (t.from == AnimatorTransition::kAnyState && t.hasExitTime)
            _r.At("exitTime", [&] { _r.Fail("an any-state transition cannot have an exit time"); });
        return t;
    }

    AnimatorController& _c;
    const std::map<std::string, std::shared_ptr<AnimationClip>>& _clips;
    AnimFileReader& _r;
};

std::shared_ptr<AnimatorController> ParseController(AnimFileReader& r) {
    DataValue root = r.Root();
    auto c = std::make_shared<AnimatorController>();
    c->name = r.File();
    if (DataValue ps = root.Find("parameters"); !ps.IsAbsent())
        r.At("parameters", [&] { ParseParameters(ps, *c, r); });
    std::map<std::string, std::shared_ptr<AnimationClip>> clips;
    if (DataValue cj = root.Find("clips"); !cj.IsAbsent()) {
        r.At("clips", [&] {
            if (!cj.IsObject()) r.Fail("expected an object of named clips");
            for (const std::string& name : cj.Keys())
                r.At(name.c_str(), [&] { clips[name] = ParseClip(name, cj.Find(name), r); });
        });
    }
    DataValue layers = r.Member(root, "layers");
    r.At("layers", [&] {
        if (!layers.IsArray() || layers.Size() == 0) r.Fail("expected at least one layer");
        LayerReader reader(*c, clips, r);
        for (std::size_t i = 0; i < layers.Size(); ++i)
            r.At(i, [&] { c->layers.push_back(reader.Read(layers[i], i)); });
    });
    return c;
}

}  // namespace

std::shared_ptr<AnimatorController> ControllerFile::Read(const std::string& jsonText, const std::string& file) {
    AnimFileReader reader(jsonText, file, "an animator controller");
    return ParseController(reader);
}

ControllerLoadResult ControllerFile::Parse(const std::string& jsonText, const std::string& sourceName) {
    return ReadAnimFile<ControllerLoadResult>(jsonText, sourceName, "an animator controller",
                                              [](AnimFileReader& r) { return ParseController(r); });
}

ControllerLoadResult ControllerFile::Load(const std::filesystem::path& file) {
    return LoadAnimFile<ControllerLoadResult>(file, Parse);
}

std::shared_ptr<const AnimatorController> ControllerFile::Cached(const std::filesystem::path& file) {
    static std::map<std::string, std::shared_ptr<const AnimatorController>> cache;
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
