/*
 * Reads WAVE bytes into float samples and writes float samples back as 16-bit PCM. Read loads a
 * file and hands its bytes to Parse, which walks the chunks, checks the format fields and only
 * then lets SDL decode and convert. Write builds the complete file in memory before it opens the
 * target. Failures return false with an error that starts with the file's name, and a failed read
 * leaves `out` as it was.
 */
#include "engine/audio/WavFile.h"

#include "engine/data/ContentPaths.h"

#include <SDL.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>

namespace engine {

namespace {

// Little-endian whatever the host's own order: bytes 44 AC 00 00 give 44100. The top byte is
// widened before its shift so that it cannot run into an int's sign bit.
uint32_t U32(const unsigned char* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
uint16_t U16(const unsigned char* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

// Lowest byte first, the reverse of U32.
void PutU32(std::vector<unsigned char>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(v >> (8 * i)));
}
void PutU16(std::vector<unsigned char>& out, uint16_t v) {
    out.push_back(static_cast<unsigned char>(v));
    out.push_back(static_cast<unsigned char>(v >> 8));
}

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
// Marks a format chunk whose real format code sits further in, in its subformat field.
constexpr uint16_t kFormatExtensible = 0xFFFE;

}  // namespace

bool WavFile::Read(const std::filesystem::path& file, WavData& out, std::string& error) {
    std::vector<std::uint8_t> bytes;
    std::string why;
    if (!ContentPaths::ReadFile(file, bytes, why)) {
        error = fmt::format("{}: cannot open the sound file", file.string());
        return false;
    }
    return Parse(bytes, file.string(), out, error);
}

bool WavFile::Parse(const std::vector<unsigned char>& bytes, const std::string& name, WavData& out,
                    std::string& error) {
    // Returns false so that a check can report and leave in one statement, with text such as
    // "a.wav: field 'fmt' chunk is missing".
    auto fail = [&](const std::string& field, const std::string& why) {
        error = fmt::format("{}: field '{}' {}", name, field, why);
        return false;
    };
    // Twelve bytes hold the RIFF tag, a size and the WAVE tag. That size is not looked at; the
    // walk below goes by the real byte count.
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0)
        return fail("RIFF", "is missing: not a WAVE file");
    if (std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return fail("WAVE", "is missing: a RIFF file of another kind");

    bool haveFormat = false;
    uint16_t format = 0, channels = 0, bits = 0, blockAlign = 0;
    uint32_t rate = 0;
    bool haveData = false;
    size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const unsigned char* chunk = bytes.data() + at;
        uint32_t size = U32(chunk + 4);
        // Bytes left after this chunk's 8-byte header; the loop condition keeps the subtraction
        // from going below zero.
        size_t available = bytes.size() - at - 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            // Both limits come before the reads: the fields used here fill the first 16 bytes of
            // the body, which starts at chunk + 8.
            if (size < 16 || size > available) return fail("fmt", "chunk is cut short");
            format = U16(chunk + 8);
            channels = U16(chunk + 10);
            rate = U32(chunk + 12);
            blockAlign = U16(chunk + 20);
            bits = U16(chunk + 22);
            if (format == kFormatExtensible) {
                if (size < 40) return fail("fmt.subFormat", "is missing from an extensible format chunk");
                // The subformat starts 24 bytes into the body, and its first two bytes are the
                // format code. From here on the file is treated like a plain PCM or float one.
                format = U16(chunk + 8 + 24);
            }
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            // Only its presence is noted; SDL finds and reads the samples later.
            haveData = true;
        }
        at += 8 + size + (size & 1);
    }
    if (!haveFormat) return fail("fmt", "chunk is missing");
    if (!haveData) return fail("data", "chunk is missing");
    if (channels != 1 && channels != 2)
        return fail("fmt.channels", fmt::format("is {}; mono or stereo only", channels));
    if (rate < 1000 || rate > 384000) return fail("fmt.sampleRate", fmt::format("is {} Hz", rate));
    const bool isFloat = format == kFormatFloat;
    if (format != kFormatPcm && !isFloat)
        return fail("fmt.audioFormat", fmt::format("is {}; only PCM (1) and float (3) are read", format));
    // Float is taken at 32 bits only, PCM at 8, 16, 24 or 32.
    if (isFloat ? bits != 32 : (bits != 8 && bits != 16 && bits != 24 && bits != 32))
        return fail("fmt.bitsPerSample", fmt::format("is {} for {}", bits, isFloat ? "float" : "PCM"));
    const int bytesPerSample = bits / 8;
    // A frame holds one sample per channel, so 16-bit stereo must say 2 * 2 = 4.
    if (blockAlign != bytesPerSample * channels)
        return fail("fmt.blockAlign",
                    fmt::format("is {}, expected {}", blockAlign, bytesPerSample * channels));

    // The checks above name the field at fault; SDL decodes the samples and converts them to float.
    SDL_AudioSpec spec{};
    Uint8* decoded = nullptr;
    Uint32 decodedBytes = 0;
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // The 1 makes SDL close the stream whether or not decoding works, so the failure path has
    // nothing to release.
    if (!stream || !SDL_LoadWAV_RW(stream, 1, &spec, &decoded, &decodedBytes))
        return fail("data", fmt::format("cannot be decoded ({})", SDL_GetError()));
    SDL_AudioCVT convert;
    // Channels and rate are the same on both sides, so only the sample type changes.
    if (SDL_BuildAudioCVT(&convert, spec.format, spec.channels, spec.freq, AUDIO_F32SYS, spec.channels,
                          spec.freq) < 0) {
        SDL_FreeWAV(decoded);
        return fail("fmt.audioFormat", fmt::format("cannot be converted ({})", SDL_GetError()));
    }
    // SDL converts in place, so the buffer must hold the data at its largest: 1000 bytes of 16-bit
    // samples become 2000 bytes of float.
    std::vector<Uint8> work(static_cast<size_t>(decodedBytes) * std::max(convert.len_mult, 1));
    if (decodedBytes) std::memcpy(work.data(), decoded, decodedBytes);
    SDL_FreeWAV(decoded);
    convert.buf = work.data();
    convert.len = static_cast<int>(decodedBytes);
    if (convert.needed && SDL_ConvertAudio(&convert) < 0)
        return fail("data", fmt::format("cannot be converted ({})", SDL_GetError()));
    // Samples that are already float need no conversion, and then len_cvt is not set.
    const size_t converted = convert.needed ? static_cast<size_t>(convert.len_cvt) : decodedBytes;
    // Rounds down to whole frames: 804 bytes of stereo float are 201 samples, which gives 100
    // frames and drops the last sample.
    const size_t frames = converted / sizeof(float) / channels;
    out.sampleRate = static_cast<int>(rate);
    out.channels = channels;
    out.samples.resize(frames * channels);
    std::memcpy(out.samples.data(), work.data(), out.samples.size() * sizeof(float));
    // NaN and infinity become silence, so later mixing never meets them.
    for (float& v : out.samples) v = std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f;
    return true;
}

// Accepts mono or stereo at a positive rate, and checks both before anything on disk is touched.
bool WavFile::Write(const std::filesystem::path& file, const WavData& data, std::string& error) {
    if (data.channels != 1 && data.channels != 2) {
        error = fmt::format("{}: cannot write {} channels", file.string(), data.channels);
        return false;
    }
    if (data.sampleRate <= 0) {
        error = fmt::format("{}: cannot write a sample rate of {}", file.string(), data.sampleRate);
        return false;
    }
    // Two bytes for each 16-bit sample.
    const uint32_t dataBytes = static_cast<uint32_t>(data.samples.size() * 2);
    std::vector<unsigned char> out;
    out.reserve(44 + dataBytes);
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size leaves out the tag and the size field themselves: 44 header bytes less 8 is
    // 36.
    PutU32(out, 36 + dataBytes);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    PutU32(out, 16);
    PutU16(out, kFormatPcm);
    PutU16(out, static_cast<uint16_t>(data.channels));
    PutU32(out, static_cast<uint32_t>(data.sampleRate));
    // Bytes per second: 44100 Hz stereo gives 44100 * 2 * 2 = 176400.
    PutU32(out, static_cast<uint32_t>(data.sampleRate * data.channels * 2));
    PutU16(out, static_cast<uint16_t>(data.channels * 2));
    PutU16(out, 16);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    PutU32(out, dataBytes);
    for (float s : data.samples) {
        // Non-finite samples are replaced first, since clamping would let a NaN through to the
        // rounding.
        float c = std::clamp(std::isfinite(s) ? s : 0.0f, -1.0f, 1.0f);
        // The same scale as the reader, so a write and a read give back the sample to half a step.
        long q = std::clamp(std::lround(c * 32768.0f), -32768l, 32767l);
        // Full scale is uneven: -1 is stored as -32768, while 1 would be 32768 and is held at
        // 32767.
        PutU16(out, static_cast<uint16_t>(static_cast<int16_t>(q)));
    }
    std::error_code ec;
    // The error code keeps this from throwing and is not read; a folder that could not be made
    // shows up as a failed open below.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    std::ofstream f(file, std::ios::binary | std::ios::trunc);
    if (!f) {
        error = fmt::format("{}: cannot open for writing", file.string());
        return false;
    }
    f.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    // Flushing here brings out errors, such as a full disk, that would go unnoticed if the
    // stream's destructor wrote the last bytes.
    if (!f.flush()) {
        error = fmt::format("{}: write failed", file.string());
        return false;
    }
    return true;
}

}  // namespace engine
