/*
 * Rasterises glyphs with stb_truetype the first time a code point is asked for at a given pixel
 * size, and keeps them in alpha atlas pages. Load passes the file's bytes to FromBytes, where
 * CheckTables vets them before stb_truetype parses them; a Font exists only when both steps
 * succeed. GetGlyph looks in the cache first, and on a miss Rasterise measures the glyph, takes
 * room from Place and copies the bitmap into the newest page. Nothing leaves the cache or the
 * pages while the font lives.
 */
#include "engine/ui/Font.h"

#include "engine/core/Log.h"
#include "engine/core/math/Mathf.h"
#include "engine/data/ContentPaths.h"
#include "engine/ui/UiTexture.h"

#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#endif
#include <stb_truetype.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

#include <algorithm>
#include <cstdlib>
#include <unordered_map>

#ifndef RAZORLINE_UI_FONT
#define RAZORLINE_UI_FONT "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
#endif

namespace engine {

struct Font::Impl {
    std::string name;
    // info keeps a pointer into this buffer, so it must not be resized or replaced while the font
    // lives.
    std::vector<unsigned char> bytes;
    stbtt_fontinfo info{};
    int ascent = 0, descent = 0, lineGap = 0;  // font units
    std::unordered_map<std::uint64_t, Glyph> glyphs;
    std::vector<std::shared_ptr<UiTexture>> pages;
    // Shelf packing in the newest page: rows from the bottom up.
    int cursorX = 0, cursorY = 0, rowHeight = 0;

    // Pixels per font unit. With 2048 units to the em and px 32 this is 1/64, so an advance of
    // 1280 units becomes 20 pixels.
    float Scale(int px) const { return stbtt_ScaleForMappingEmToPixels(&info, static_cast<float>(px)); }

    // Room for a w x h bitmap (plus a pixel of padding around it); opens a new page when full.
    bool Place(int w, int h, int& x, int& y) {
        constexpr int pad = 1;
        // At most 1022 pixels a side: anything larger would not fit even an empty page.
        if (w + 2 * pad > kPageSize || h + 2 * pad > kPageSize) return false;
        if (pages.empty()) pages.push_back(std::make_shared<UiTexture>(kPageSize, kPageSize, UiTextureFormat::Alpha8));
        // A 10 x 12 bitmap takes a 12 x 14 cell. With cursorX at 1015 the cell would end at 1027,
        // so the row closes and the next one starts above its tallest cell.
        if (cursorX + w + 2 * pad > kPageSize) {
            cursorX = 0;
            cursorY += rowHeight;
            rowHeight = 0;
        }
        // Tested after the row break, which raises cursorY. It also catches a glyph too tall for
        // the space above the current row. Room left in the old page is not used again.
        if (cursorY + h + 2 * pad > kPageSize) {
            pages.push_back(std::make_shared<UiTexture>(kPageSize, kPageSize, UiTextureFormat::Alpha8));
            cursorX = cursorY = rowHeight = 0;
        }
        x = cursorX + pad;
        y = cursorY + pad;
        cursorX += w + 2 * pad;
        rowHeight = std::max(rowHeight, h + 2 * pad);
        return true;
    }

    Glyph Rasterise(std::uint32_t cp, int px) {
        Glyph g;
        float scale = Scale(px);
        // Index 0 when the font lacks the code point; the font's missing-glyph shape is then
        // measured and drawn like any other.
        int glyph = stbtt_FindGlyphIndex(&info, static_cast<int>(cp));
        int advance = 0, bearing = 0;
        stbtt_GetGlyphHMetrics(&info, glyph, &advance, &bearing);
        g.advance = static_cast<float>(advance) * scale;
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        stbtt_GetGlyphBitmapBox(&info, glyph, scale, scale, &x0, &y0, &x1, &y1);
        int w = x1 - x0, h = y1 - y0;
        // advance is already set, so a space still moves the pen while page stays -1. The same
        // holds when Place refuses below.
        if (w <= 0 || h <= 0) return g;
        int ax = 0, ay = 0;
        if (!Place(w, h, ax, ay)) return g;
        std::vector<unsigned char> bitmap(static_cast<size_t>(w) * static_cast<size_t>(h));
        stbtt_MakeGlyphBitmap(&info, bitmap.data(), w, h, w, scale, scale, glyph);
        UiTexture& page = *pages.back();
        auto& pixels = page.EditPixels();
        // stb writes rows top down; the atlas runs bottom up like every texture.
        for (int row = 0; row < h; ++row)
            std::copy_n(&bitmap[static_cast<size_t>(row) * static_cast<size_t>(w)], w,
                        &pixels[static_cast<size_t>(ay + h - 1 - row) * kPageSize + static_cast<size_t>(ax)]);
        page.MarkChanged();
        g.page = static_cast<int>(pages.size()) - 1;
        constexpr float inv = 1.0f / static_cast<float>(kPageSize);
        g.uv = {static_cast<float>(ax) * inv, static_cast<float>(ay) * inv, static_cast<float>(w) * inv,
                static_cast<float>(h) * inv};
        // stb's box has y pointing down, so y1 is the bottom edge. A glyph with y0 = -10 and y1 =
        // 4 is 14 high and reaches 4 below the baseline: offset.y is -4.
        g.offset = {static_cast<float>(x0), static_cast<float>(-y1)};
        g.size = {static_cast<float>(w), static_cast<float>(h)};
        return g;
    }
};

namespace {

std::uint32_t ReadU32(const std::vector<unsigned char>& b, size_t at) {
    return (std::uint32_t{b[at]} << 24) | (std::uint32_t{b[at + 1]} << 16) | (std::uint32_t{b[at + 2]} << 8) | b[at + 3];
}

// stb_truetype trusts its input: check the table directory first, so a truncated or foreign file is
// an error instead of a read past the end. Empty when the file looks like a usable TrueType font.
std::string CheckTables(const std::vector<unsigned char>& b) {
    if (b.size() < 12) return "too short to be a font";
    std::uint32_t version = ReadU32(b, 0);
    if (version != 0x00010000u && version != 0x74727565u /* 'true' */)
        return "not a TrueType font (no TrueType signature)";
    size_t tables = (size_t{b[4]} << 8) | b[5];
    // 12 header bytes and 16 per table, so 10 tables need at least 172 bytes. Past this check the
    // directory reads in the loop stay inside the buffer.
    if (12 + tables * 16 > b.size()) return "truncated (its table directory runs past the end)";
    const char* required[] = {"cmap", "head", "hhea", "hmtx", "loca", "glyf", "maxp"};
    int found = 0;
    for (size_t i = 0; i < tables; ++i) {
        size_t at = 12 + i * 16;
        // Held in 64 bits so that the sum of two 32-bit values cannot wrap round and pass the size
        // test.
        std::uint64_t offset = ReadU32(b, at + 8), length = ReadU32(b, at + 12);
        if (offset + length > b.size()) return "truncated (a table runs past the end)";
        for (const char* tag : required)
            if (std::equal(tag, tag + 4, b.begin() + static_cast<std::ptrdiff_t>(at))) ++found;
    }
    if (found < 7) return "not a TrueType outline font (a required table is missing)";
    return {};
}

}  // namespace

Font::Font(std::unique_ptr<Impl> impl) : _impl(std::move(impl)) {}
Font::~Font() = default;

std::shared_ptr<Font> Font::FromBytes(std::vector<unsigned char> bytes, std::string name, std::string* error) {
    auto impl = std::make_unique<Impl>();
    impl->name = std::move(name);
    impl->bytes = std::move(bytes);
    std::string problem = CheckTables(impl->bytes);
    if (problem.empty() && !stbtt_InitFont(&impl->info, impl->bytes.data(), 0)) problem = "not a usable TrueType font";
    if (!problem.empty()) {
        if (error) *error = impl->name + ": " + problem;
        return nullptr;
    }
    stbtt_GetFontVMetrics(&impl->info, &impl->ascent, &impl->descent, &impl->lineGap);
    return std::shared_ptr<Font>(new Font(std::move(impl)));
}

std::shared_ptr<Font> Font::Load(const std::filesystem::path& file, std::string* error) {
    std::vector<std::uint8_t> bytes;
    std::string why;
    if (!ContentPaths::ReadFile(file, bytes, why)) {
        if (error) *error = file.string() + ": cannot be opened";
        return nullptr;
    }
    return FromBytes(std::move(bytes), file.string(), error);
}

std::filesystem::path Font::DefaultFontFile() {
    // Returned without checking that the file exists, so a wrong override ends in a load error,
    // not in a fallback to the paths below.
    if (const char* over = std::getenv("RAZORLINE_UI_FONT")) return over;
    std::filesystem::path built = RAZORLINE_UI_FONT;
    std::error_code ec;
    if (std::filesystem::exists(built, ec)) return built;
    return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

std::shared_ptr<Font> Font::Default() {
    static std::shared_ptr<Font> font;
    static bool tried = false;
    if (!tried) {
        tried = true;
        std::string error;
        font = Load(DefaultFontFile(), &error);
        if (!font) Log::Error("UI: the default font could not be loaded: {} (install fonts-dejavu-core)", error);
    }
    return font;
}

const std::string& Font::Name() const { return _impl->name; }

const Font::Glyph& Font::GetGlyph(std::uint32_t codepoint, int pixelSize) {
    pixelSize = Mathf::Clamp(pixelSize, kMinPixelSize, kMaxPixelSize);
    // Size in the upper half, code point in the lower. The size is clamped first, so 256 and 300
    // share one entry.
    std::uint64_t key = (static_cast<std::uint64_t>(pixelSize) << 32) | codepoint;
    auto it = _impl->glyphs.find(key);
    if (it != _impl->glyphs.end()) return it->second;
    // Rasterise runs only after a miss, because each run takes up new atlas room. The returned
    // reference stays valid as the map grows: unordered_map does not move its elements, and none
    // are erased.
    return _impl->glyphs.emplace(key, _impl->Rasterise(codepoint, pixelSize)).first->second;
}

float Font::Kerning(std::uint32_t left, std::uint32_t right, int pixelSize) const {
    pixelSize = Mathf::Clamp(pixelSize, kMinPixelSize, kMaxPixelSize);
    return static_cast<float>(stbtt_GetCodepointKernAdvance(&_impl->info, static_cast<int>(left),
                                                             static_cast<int>(right))) *
           _impl->Scale(pixelSize);
}

float Font::Ascent(int pixelSize) const {
    return static_cast<float>(_impl->ascent) * _impl->Scale(Mathf::Clamp(pixelSize, kMinPixelSize, kMaxPixelSize));
}
float Font::Descent(int pixelSize) const {
    return static_cast<float>(_impl->descent) * _impl->Scale(Mathf::Clamp(pixelSize, kMinPixelSize, kMaxPixelSize));
}
float Font::LineHeight(int pixelSize) const {
    // descent is negative, so subtracting it adds: 1900, -500 and 100 give 2500 units.
    return static_cast<float>(_impl->ascent - _impl->descent + _impl->lineGap) *
           _impl->Scale(Mathf::Clamp(pixelSize, kMinPixelSize, kMaxPixelSize));
}

bool Font::HasGlyph(std::uint32_t codepoint) const {
    return stbtt_FindGlyphIndex(&_impl->info, static_cast<int>(codepoint)) != 0;
}

// Glyph::page indexes this list. Pages are only appended, so an index handed out earlier stays
// right.
const std::vector<std::shared_ptr<UiTexture>>& Font::Pages() const { return _impl->pages; }

}  // namespace engine
