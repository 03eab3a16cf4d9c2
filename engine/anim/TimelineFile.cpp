/*
 * Turns timeline JSON into a Timeline, checking its shape on the way. Parse hands the text to
 * ParseDocument, whose callback passes the root to ParseTimeline; that fills one TimelineTrack per
 * list entry, and the entry's type decides which of the track's lists are read. Paths such as
 * "a.json: tracks[2].active[0]" grow with the nesting and go to each reader, so an error points at
 * the exact value. Code after a check relies on the check having passed.
 */
#include "engine/anim/TimelineFile.h"

#include "engine/anim/JsonRead.h"

namespace engine {

using namespace animjson;

namespace {

std::shared_ptr<Timeline> ParseTimeline(const json& root, const std::string& file) {
    auto t = std::make_shared<Timeline>();
    t->duration = Number(Member(root, "duration", file), file + ": duration");
    if (t->duration < 0.0f) Fail(file + ": duration", "must not be negative");
    // A timeline with no tracks is valid: it runs for its duration and moves nothing.
    if (!root.contains("tracks")) return t;
    const json& tracks = root["tracks"];
    if (!tracks.is_array()) Fail(file + ": tracks", "expected a list");
    for (size_t i = 0; i < tracks.size(); ++i) {
        std::string at = file + ": tracks[" + std::to_string(i) + "]";
        const json& j = tracks[i];
        TimelineTrack track;
        // A missing target becomes the empty path, which the player resolves to its own object.
        track.target = j.contains("target") ? Text(j["target"], at + ".target") : "";
        std::string type = Text(Member(j, "type", at), at + ".type");
        if (type == "transform") {
            track.kind = TimelineTrack::Kind::Transform;
            // Either channel may be absent. Its list then stays empty, and the player leaves that
            // part of the transform alone.
            if (j.contains("position")) track.positions = Keys<Vector3>(j["position"], at + ".position", Vec);
            if (j.contains("rotation"))
                track.rotations = Keys<Quaternion>(j["rotation"], at + ".rotation",
                                                   [](const json& v, const std::string& w) { return Quaternion::Euler(Vec(v, w)); });
        } else if (type == "activation") {
            track.kind = TimelineTrack::Kind::Activation;
            // Switching off the player's own object would stop the timeline halfway.
            if (track.target.empty()) Fail(at + ".target", "an activation track needs a child object");
            const json& spans = Member(j, "active", at);
            if (!spans.is_array()) Fail(at + ".active", "expected a list of [start, end]");
            for (size_t k = 0; k < spans.size(); ++k) {
                std::string sat = at + ".active[" + std::to_string(k) + "]";
                if (!spans[k].is_array() || spans[k].size() != 2) Fail(sat, "expected [start, end]");
                float a = Number(spans[k][0], sat + "[0]"), b = Number(spans[k][1], sat + "[1]");
                // Equal ends pass: [1, 1] is accepted, though no time satisfies t >= 1 and t < 1.
                if (b < a) Fail(sat, "ends before it starts");
                track.active.emplace_back(a, b);
            }
        } else if (type == "animator") {
            track.kind = TimelineTrack::Kind::Animator;
            const json& cues = Member(j, "states", at);
            if (!cues.is_array()) Fail(at + ".states", "expected a list of [time, state]");
            for (size_t k = 0; k < cues.size(); ++k) {
                std::string cat = at + ".states[" + std::to_string(k) + "]";
                if (!cues[k].is_array() || cues[k].size() != 2) Fail(cat, "expected [time, state]");
                track.states.emplace_back(Number(cues[k][0], cat + "[0]"), Text(cues[k][1], cat + "[1]"));
            }
        } else {
            // An unknown type is an error, so a misspelt track can't vanish unnoticed.
            Fail(at + ".type", "unknown track type \"" + type + "\"");
        }
        t->tracks.push_back(std::move(track));
    }
    return t;
}

}  // namespace

TimelineLoadResult TimelineFile::Parse(const std::string& jsonText, const std::string& sourceName) {
    return ParseDocument<TimelineLoadResult>(jsonText, sourceName,
                                             [&](const json& root) { return ParseTimeline(root, sourceName); });
}

}  // namespace engine
