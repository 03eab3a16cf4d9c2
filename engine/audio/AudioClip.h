#pragma once
// Decoded sound: float samples at the clip's own rate, shared by every source that plays it.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
  public:
    AudioClip(std::string name, int frequency, int channels, std::vector<float> samples);

    // nullptr and a logged error naming the file and field when it cannot be read.
    static std::shared_ptr<const AudioClip> LoadWav(const std::filesystem::path& file);
    static std::shared_ptr<const AudioClip> LoadWav(const std::filesystem::path& file, std::string& error);

    const std::string& Name() const { return _name; }
    int Frequency() const { return _frequency; }
    int Channels() const { return _channels; }
    // Frames: one sample per channel.
    int SampleCount() const { return static_cast<int>(_samples.size()) / _channels; }
    // Seconds at pitch 1.
    float Length() const { return static_cast<float>(SampleCount()) / static_cast<float>(_frequency); }
    const std::vector<float>& Samples() const { return _samples; }

  private:
    std::string _name;
    int _frequency;
    int _channels;
    std::vector<float> _samples;
};

}  // namespace engine
