/*
 * Builds clips from samples in memory or from a WAV file; one LoadWav returns the error text, and
 * the other calls it and logs that text.
 */
#include "engine/audio/AudioClip.h"

#include "engine/audio/WavFile.h"
#include "engine/core/Log.h"

#include <algorithm>

namespace engine {

// A frequency of at least 1 keeps Length from dividing by zero.
AudioClip::AudioClip(std::string name, int frequency, int channels, std::vector<float> samples)
    : _name(std::move(name)),
      _frequency(std::max(frequency, 1)),
      _channels(std::clamp(channels, 1, 2)),
      _samples(std::move(samples)) {
    // Drops an incomplete last frame, so 7 stereo samples become 6 and readers can index whole
    // frames.
    _samples.resize(_samples.size() - _samples.size() % static_cast<size_t>(_channels));
}

std::shared_ptr<const AudioClip> AudioClip::LoadWav(const std::filesystem::path& file, std::string& error) {
    WavData data;
    if (!WavFile::Read(file, data, error)) return nullptr;
    // The clip is named after the file without folder or extension.
    return std::make_shared<AudioClip>(file.stem().string(), data.sampleRate, data.channels,
                                       std::move(data.samples));
}

std::shared_ptr<const AudioClip> AudioClip::LoadWav(const std::filesystem::path& file) {
    std::string error;
    auto clip = LoadWav(file, error);
    if (!clip) Log::Error("{}", error);
    return clip;
}

}  // namespace engine
