#pragma once
// A sound clip named in data by its content path ("sounds/blood_hit.wav"). The cue sounds are
// synthesised into the build tree instead of being kept in content/, so a path is looked for in the
// content folder first and then in the build's generated content folder. A clip that neither holds,
// or that does not read as a WAV file, fails the load naming the file and field.

#include "engine/audio/AudioClip.h"
#include "engine/data/FieldCodec.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct SoundClip {
    std::string path;  // normalised content path; empty for none
    std::shared_ptr<const engine::AudioClip> clip;

    SoundClip() = default;
    explicit SoundClip(std::shared_ptr<const engine::AudioClip> c) : clip(std::move(c)) {}

    explicit operator bool() const { return clip != nullptr; }
    bool operator==(const SoundClip& other) const { return clip == other.clip; }

    // The clip at `path`, shared with every other holder of that path while any holds it; nullptr with
    // the reason in `error`.
    static std::shared_ptr<const engine::AudioClip> Load(std::string_view path, std::string& error);
    // Where paths are looked for, in order.
    static std::vector<std::filesystem::path> Folders();
};

namespace engine {

template <>
struct FieldCodec<SoundClip> {
    static void Read(const DataValue& value, SoundClip& out, ReadContext& ctx) {
        if (value.IsNull()) {
            out = {};
            return;
        }
        if (!value.IsString()) ctx.Fail("expected the content path of a sound, or null; got " + value.Describe());
        std::string error;
        auto clip = SoundClip::Load(value.AsString(), error);
        if (!clip) ctx.Fail(error);
        out.path = value.AsString();
        out.clip = std::move(clip);
    }
    static void Remap(SoundClip&, const CloneMap&) {}
};

}  // namespace engine
