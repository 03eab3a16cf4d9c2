#pragma once
// RIFF WAVE files: reading PCM (8, 16, 24, 32-bit integer and 32-bit float, mono or stereo) into
// float samples, decoded by SDL once the chunks are checked, and writing 16-bit PCM. Errors name the
// file and the chunk field at fault.

#include <filesystem>
#include <string>
#include <vector>

namespace engine {

struct WavData {
    int sampleRate = 0;
    int channels = 0;
    std::vector<float> samples;  // interleaved, in [-1, 1]
};

class WavFile {
  public:
    static bool Read(const std::filesystem::path& file, WavData& out, std::string& error);
    // From bytes already in memory; `name` is used in error messages.
    static bool Parse(const std::vector<unsigned char>& bytes, const std::string& name, WavData& out,
                      std::string& error);
    // 16-bit PCM; samples are clamped to [-1, 1].
    static bool Write(const std::filesystem::path& file, const WavData& data, std::string& error);
};

}  // namespace engine
