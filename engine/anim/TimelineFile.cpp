/*
 * Builds a Timeline from JSON, reading the duration first and then one TimelineTrack per entry of
 * "tracks". Read and Parse share ParseTimeline, so both accept the same documents; they differ in
 * how a failure gets out, as an exception from Read and as the result's error text from Parse.
 * Nested reads run inside the reader's At and Each, which keeps the field being read known when
 * Fail is called.
 */
#include "engine/anim/TimelineFile.h"

#include "engine/anim/AnimFileReader.h"

namespace engine {

namespace {

// "type" decides which key lists are read; the lists of the other kinds stay empty, and the player
// looks only at those of the track's kind.
TimelineTrack ParseTrack(const DataValue& j, AnimFileReader& r) {
    TimelineTrack track;
    r.Optional(j, "target", [&](const DataValue& v) { track.target = r.Text(v); });
    DataValue typeValue = r.Member(j, "type");
    std::string type = r.At("type", [&] { return r.Text(typeValue); });
    if (type == "transform") {
        track.kind = TimelineTrack::Kind::Transform;
        r.Optional(j, "position", [&](const DataValue& v) { track.positions = r.VectorKeys(v); });
        r.Optional(j, "rotation", [&](const DataValue& v) { track.rotations = r.EulerKeys(v); });
    } else if (type == "activation") {
        track.kind = TimelineTrack::Kind::Activation;
        // Switching off the player's own object would stop the timeline halfway.
        if (track.target.empty()) r.At("target", [&] { r.Fail("an activation track needs a child object"); });
        DataValue spans = r.Member(j, "active");
        r.At("active", [&] {
            r.Each(spans, "expected a list of [start, end]", [&](const DataValue& span) {
                if (!span.IsArray() || span.Size() != 2) r.Fail("expected [start, end]");
                float a = r.At(std::size_t{0}, [&] { return r.Number(span[0]); });
                float b = r.At(std::size_t{1}, [&] { return r.Number(span[1]); });
                // Equal ends pass, but as the end is exclusive, a span such as [1, 1] contains no
                // time at all.
                if (b < a) r.Fail("ends before it starts");
                track.active.emplace_back(a, b);
            });
        });
    } else if (type == "animator") {
        track.kind = TimelineTrack::Kind::Animator;
        DataValue cues = r.Member(j, "states");
        r.At("states", [&] {
            r.Each(cues, "expected a list of [time, state]", [&](const DataValue& cue) {
                if (!cue.IsArray() || cue.Size() != 2) r.Fail("expected [time, state]");
                float time = r.At(std::size_t{0}, [&] { return r.Number(cue[0]); });
                // Cue times are not checked for order: the player tests each cue against the step,
                // and cues crossed in one step play in file order.
                track.states.emplace_back(time, r.At(std::size_t{1}, [&] { return r.Text(cue[1]); }));
            });
        });
    } else {
        r.At("type", [&] { r.Fail("unknown track type \"" + type + "\""); });
    }
    return track;
}

std::shared_ptr<Timeline> ParseTimeline(AnimFileReader& r) {
    DataValue root = r.Root();
    auto t = std::make_shared<Timeline>();
    DataValue duration = r.Member(root, "duration");
    r.At("duration", [&] {
        t->duration = r.Number(duration);
        // Zero is allowed: Play applies the values at time 0 and the first Advance ends playback.
        if (t->duration < 0.0f) r.Fail("must not be negative");
    });
    r.Optional(root, "tracks", [&](const DataValue& tracks) {
        r.Each(tracks, "expected a list", [&](const DataValue& j) { t->tracks.push_back(ParseTrack(j, r)); });
    });
    return t;
}

}  // namespace

std::shared_ptr<Timeline> TimelineFile::Read(const std::string& jsonText, const std::string& file) {
    AnimFileReader reader(jsonText, file, "a timeline");
    return ParseTimeline(reader);
}

TimelineLoadResult TimelineFile::Parse(const std::string& jsonText, const std::string& sourceName) {
    return ReadAnimFile<TimelineLoadResult>(jsonText, sourceName, "a timeline",
                                            [](AnimFileReader& r) { return ParseTimeline(r); });
}

}  // namespace engine
