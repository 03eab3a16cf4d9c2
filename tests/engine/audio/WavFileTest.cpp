/*
 * Runs WAVE bytes built in memory through WavFile::Parse, and sends files through WavFile::Write
 * and back in through AudioClip::LoadWav. MakeWav lays out the chunks and can leave one out or
 * give a false block align, so the same builder serves the good and most of the bad cases. Parse
 * answers with a bool and fills either the WavData or an error text naming the file and the field.
 * LoadWav has no error argument: it returns null and the reason goes to the log, which LogCapture
 * reads.
 */
#include "engine/audio/AudioClip.h"
#include "engine/audio/WavFile.h"
#include "engine/core/Log.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace {

using engine::WavData;
using engine::WavFile;

// GCC 12 warns, once optimising, that the byte builders' inserts into their growing vectors overflow them:
// a known false positive of -Wstringop-overflow in std::vector's range insert.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wstringop-overflow"
#endif

// A WAVE file in memory with a chosen format chunk, for the reader's cases.
std::vector<unsigned char> MakeWav(uint16_t format, uint16_t channels, uint32_t rate, uint16_t bits,
                                   const std::vector<unsigned char>& payload, int blockAlign = -1,
                                   bool withFormat = true, bool withData = true) {
    std::vector<unsigned char> b;
    // WAVE numbers are stored low byte first, whatever the host's order: 22050 is 0x5622 and goes
    // out as 22 56 00 00.
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<unsigned char>(v >> (8 * i)));
    };
    auto u16 = [&](uint16_t v) {
        b.push_back(static_cast<unsigned char>(v));
        b.push_back(static_cast<unsigned char>(v >> 8));
    };
    auto tag = [&](const char* t) { b.insert(b.end(), t, t + 4); };
    tag("RIFF");
    // The RIFF size stays 0 even in the files that must parse, so the reader cannot take its end
    // from this field.
    u32(0);
    tag("WAVE");
    // An unknown chunk first: readers must skip what they do not know.
    tag("LIST");
    // The chunk declares 3 bytes but 4 follow, since RIFF chunks are padded to an even length. A
    // reader that skips just 3 lands on the pad byte and misses the next tag.
    u32(3);
    b.insert(b.end(), {'a', 'b', 'c', 0});
    if (withFormat) {
        tag("fmt ");
        u32(16);
        u16(format);
        u16(channels);
        u32(rate);
        u32(rate * channels * bits / 8);
        // A negative blockAlign means the true value, such as 2 channels * 16 bits / 8 = 4. Zero
        // or more is written as given, which lets a case contradict the other fields.
        u16(static_cast<uint16_t>(blockAlign >= 0 ? blockAlign : channels * bits / 8));
        u16(bits);
    }
    if (withData) {
        tag("data");
        // The size is the payload's own and no pad byte follows, so the 8-bit case ends the file
        // on an odd count of 3 bytes.
        u32(static_cast<uint32_t>(payload.size()));
        b.insert(b.end(), payload.begin(), payload.end());
    }
    return b;
}

// Copies the floats' bytes in host order, which matches the file format on a little-endian
// machine.
std::vector<unsigned char> Floats(std::initializer_list<float> values) {
    std::vector<unsigned char> out;
    for (float f : values) {
        unsigned char bytes[4];
        std::memcpy(bytes, &f, 4);
        out.insert(out.end(), bytes, bytes + 4);
    }
    return out;
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

TEST(WavFile, ReadsEverySupportedSampleFormat) {
    struct Case {
        const char* what;
        uint16_t format, channels, bits;
        std::vector<unsigned char> payload;
        std::vector<float> expected;
    };
    // Integers are divided by half their range. 8-bit samples are centred on 128, so 255 gives
    // 127/128; the 16-bit bytes 00 80 are -32768 and give -1; the 24-bit bytes 00 00 c0 are
    // -4194304 of 8388608 and give -0.5. Floats pass through but are clamped, so 2.0 reads as 1.0.
    const Case cases[] = {
        {"8-bit unsigned", 1, 1, 8, {0, 128, 255}, {-1.0f, 0.0f, 127.0f / 128.0f}},
        {"16-bit", 1, 1, 16, {0x00, 0x80, 0x00, 0x40, 0xff, 0xff}, {-1.0f, 0.5f, -1.0f / 32768.0f}},
        {"24-bit", 1, 1, 24, {0x00, 0x00, 0xc0, 0x00, 0x00, 0x40}, {-0.5f, 0.5f}},
        {"32-bit integer", 1, 1, 32, {0x00, 0x00, 0x00, 0x40}, {0.5f}},
        {"32-bit float stereo", 3, 2, 32, Floats({0.25f, -0.75f, 2.0f, 0.0f}), {0.25f, -0.75f, 1.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WavData data;
        std::string error;
        ASSERT_TRUE(
            WavFile::Parse(MakeWav(c.format, c.channels, 22050, c.bits, c.payload), "case.wav", data, error))
            << error;
        EXPECT_EQ(data.sampleRate, 22050);
        EXPECT_EQ(data.channels, c.channels);
        ASSERT_EQ(data.samples.size(), c.expected.size());
        for (size_t i = 0; i < c.expected.size(); ++i)
            EXPECT_NEAR(data.samples[i], c.expected[i], 1e-6f) << i;
    }
}

TEST(WavFile, BadFilesNameTheFileAndField) {
    struct Case {
        const char* field;
        std::vector<unsigned char> bytes;
    };
    const std::vector<unsigned char> pcm = {0, 0, 0, 0};
    std::vector<unsigned char> notWave = MakeWav(1, 1, 8000, 16, pcm);
    // Offset 8 is the form type, after the RIFF tag and its 4-byte size.
    std::memcpy(notWave.data() + 8, "AVI ", 4);
    // The audioFormat case also has 4 bits per sample and so a block align of 4 / 8 = 0; the error
    // must name the format all the same.
    const Case cases[] = {
        {"RIFF", {'O', 'g', 'g', 'S'}},
        {"WAVE", notWave},
        {"fmt", MakeWav(1, 1, 8000, 16, pcm, -1, false, true)},
        {"data", MakeWav(1, 1, 8000, 16, pcm, -1, true, false)},
        {"fmt.channels", MakeWav(1, 6, 8000, 16, pcm)},
        {"fmt.sampleRate", MakeWav(1, 1, 10, 16, pcm)},
        {"fmt.audioFormat", MakeWav(2, 1, 8000, 4, pcm)},
        {"fmt.bitsPerSample", MakeWav(1, 1, 8000, 12, pcm)},
        {"fmt.blockAlign", MakeWav(1, 2, 8000, 16, pcm, 3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        WavData data;
        std::string error;
        EXPECT_FALSE(WavFile::Parse(c.bytes, "sounds/bad.wav", data, error));
        EXPECT_NE(error.find("sounds/bad.wav"), std::string::npos) << error;
        // The quotes are part of the match: 'fmt' in quotes is not found inside 'fmt.channels', so
        // a missing chunk and a bad field cannot pass for each other.
        EXPECT_NE(error.find(std::string("'") + c.field + "'"), std::string::npos) << error;
    }
}

TEST(WavFile, WrittenFilesReadBackAsClips) {
    test::TempFolder folder;
    struct Case {
        int channels;
        int rate;
    };
    for (Case c : {Case{1, 44100}, Case{2, 22050}}) {
        SCOPED_TRACE(c.channels);
        WavData out;
        out.sampleRate = c.rate;
        out.channels = c.channels;
        for (int i = 0; i < 1000 * c.channels; ++i) out.samples.push_back(std::sin(i * 0.01f) * 0.8f);
        out.samples.push_back(3.0f);  // clamped on the way out
        // Trims to whole frames. Mono keeps all 1001 samples, the 3.0 included; stereo has 2001,
        // and the odd one, that same 3.0, is dropped to leave 2000.
        out.samples.resize(out.samples.size() - out.samples.size() % c.channels);
        std::string error;
        auto file = folder / ("tone" + std::to_string(c.channels) + ".wav");
        ASSERT_TRUE(WavFile::Write(file, out, error)) << error;
        auto clip = engine::AudioClip::LoadWav(file);
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->Name(), "tone" + std::to_string(c.channels));
        EXPECT_EQ(clip->Channels(), c.channels);
        EXPECT_EQ(clip->Frequency(), c.rate);
        EXPECT_EQ(clip->SampleCount(), static_cast<int>(out.samples.size()) / c.channels);
        EXPECT_FLOAT_EQ(clip->Length(), static_cast<float>(clip->SampleCount()) / c.rate);
        for (size_t i = 0; i < out.samples.size(); ++i)
            EXPECT_NEAR(clip->Samples()[i], std::min(out.samples[i], 1.0f), 1.0f / 32767.0f) << i;
    }
    // The capture has to exist before the failing load, whose error it is to catch.
    engine::LogCapture log;
    EXPECT_FALSE(engine::AudioClip::LoadWav(folder / "missing.wav"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "missing.wav"));
}

}  // namespace
