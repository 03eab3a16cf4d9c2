#pragma once
// A TrueType font rasterised on demand into alpha atlas pages, one glyph per code point and pixel
// size. Metrics are in pixels at the asked size, y up from the baseline. Font sizes are em sizes.
// The default font is DejaVu Sans, copied into the build at configure time.

#include "engine/core/math/Rect.h"
#include "engine/core/math/Vector2.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class UiTexture;

class Font {
public:
    static constexpr int kPageSize = 1024;
    static constexpr int kMinPixelSize = 1;
    static constexpr int kMaxPixelSize = 256;

    struct Glyph {
        int page = -1;      // -1: nothing to draw (a space)
        Rect uv;            // in its page, 0..1
        Vector2 offset;     // bitmap's bottom-left from the pen position on the baseline, pixels
        Vector2 size;       // bitmap size, pixels
        float advance = 0;  // pen movement, pixels
    };

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // On failure: nullptr, and `error` names the file and the reason. The table directory is checked
    // before the font is read; glyph outlines themselves are trusted (fonts come with the game).
    static std::shared_ptr<Font> Load(const std::filesystem::path& file, std::string* error = nullptr);
    static std::shared_ptr<Font> FromBytes(std::vector<unsigned char> bytes, std::string name, std::string* error);
    // DejaVu Sans, loaded once; nullptr (with an error in the log, once) when the file is missing.
    static std::shared_ptr<Font> Default();
    static std::filesystem::path DefaultFontFile();

    const std::string& Name() const;
    // Sizes outside kMinPixelSize..kMaxPixelSize are clamped.
    const Glyph& GetGlyph(std::uint32_t codepoint, int pixelSize);
    float Kerning(std::uint32_t left, std::uint32_t right, int pixelSize) const;
    float Ascent(int pixelSize) const;   // above the baseline, positive
    float Descent(int pixelSize) const;  // below the baseline, negative
    float LineHeight(int pixelSize) const;
    bool HasGlyph(std::uint32_t codepoint) const;

    const std::vector<std::shared_ptr<UiTexture>>& Pages() const;

private:
    struct Impl;
    explicit Font(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> _impl;
};

}  // namespace engine
