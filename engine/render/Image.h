#pragma once
// An 8-bit RGBA picture held in memory, rows from the top, as PNG files store them. Screenshots and
// render-target read-backs come out as Images.

#include "engine/core/math/Color.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine {

class Image {
public:
    Image() = default;
    Image(int width, int height);

    int Width() const { return _width; }
    int Height() const { return _height; }
    bool Empty() const { return _width == 0 || _height == 0; }
    const std::vector<uint8_t>& Pixels() const { return _pixels; }
    std::vector<uint8_t>& Pixels() { return _pixels; }

    // (0, 0) is the top-left pixel; outside the picture reads transparent black.
    Color32 GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color32 color);
    // Screen convention instead: (0, 0) is the bottom-left pixel.
    Color32 GetScreenPixel(int x, int y) const { return GetPixel(x, _height - 1 - y); }

    // Rows were read bottom-up (as GL returns them): turn them over.
    void FlipVertically();

    // False, with the reason in the log, when the file cannot be written.
    bool WritePng(const std::filesystem::path& path) const;
    static std::optional<Image> ReadPng(const std::filesystem::path& path);

    // The largest picture any file may hold, on each side.
    static constexpr int kMaxDecodeSide = 4096;
    // A PNG, JPEG or TGA file held in memory. The size in its header is checked before any pixel memory
    // is taken, so a small file claiming a huge picture costs nothing. Nothing, with the reason, when the
    // file is unreadable or too large.
    static std::optional<Image> Decode(std::span<const uint8_t> bytes, std::string& error);
    // The most memory the decoder held at once since the last reset: lets tests bound what a hostile
    // file costs.
    static std::size_t DecoderPeakBytes();
    static void ResetDecoderPeak();

private:
    int _width = 0;
    int _height = 0;
    std::vector<uint8_t> _pixels;
};

}  // namespace engine
