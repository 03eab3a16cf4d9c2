#pragma once
// Lays a UTF-8 string out in a rectangle: lines broken at "\n" and, with wrapping on, at spaces (a
// word longer than the line is broken between letters), each line aligned within the rectangle, and
// the block as a whole aligned vertically. Positions are local units; glyphs are fontSize/pixelSize
// units per atlas pixel, and line starts and baselines snap to whole pixels so text stays sharp.
// Bytes that are not UTF-8 show as U+FFFD.

#include "engine/core/math/Rect.h"
#include "engine/core/math/Vector2.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Font;

enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

struct TextSettings {
    float fontSize = 14.0f;  // em size in local units
    int pixelSize = 14;      // em size the glyphs are rasterised at
    Rect rect;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;
    float lineSpacing = 1.0f;
};

struct TextQuad {
    Vector2 min, max;
    Vector2 uvMin, uvMax;
    int page = 0;
};

struct TextLine {
    int firstQuad = 0;
    int quadCount = 0;
    float left = 0.0f;      // local x where the line starts
    float width = 0.0f;     // without trailing spaces
    float baseline = 0.0f;  // local y
};

struct TextLayoutResult {
    std::vector<TextQuad> quads;
    std::vector<TextLine> lines;
    Vector2 preferredSize;  // widest line by the block's height
    Vector2 caret;          // the pen after the last character, on its baseline
    float ascent = 0.0f;    // local units
    float descent = 0.0f;   // local units, negative
};

class TextLayout {
public:
    static TextLayoutResult Build(Font& font, std::string_view text, const TextSettings& settings);

    static std::vector<std::uint32_t> DecodeUtf8(std::string_view text);
    static void AppendUtf8(std::string& out, std::uint32_t codepoint);
    static std::size_t CodepointCount(std::string_view text);
    // Drops the last code point (not just its last byte).
    static void PopCodepoint(std::string& text);
};

}  // namespace engine
