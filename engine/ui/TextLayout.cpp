/*
 * Decodes UTF-8, breaks it into lines and places a quad for each visible glyph. Build measures in
 * pixels at the raster size and multiplies by `unit` to reach canvas units, snapping pens and line
 * origins to whole pixels. Lines are first collected as ranges of code points and only then
 * positioned, because vertical alignment needs the number of lines. Malformed input never fails;
 * it becomes replacement characters.
 */
#include "engine/ui/TextLayout.h"

#include "engine/core/math/Mathf.h"
#include "engine/ui/Font.h"

#include <algorithm>

namespace engine {

std::vector<std::uint32_t> TextLayout::DecodeUtf8(std::string_view text) {
    std::vector<std::uint32_t> out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
        unsigned char b = byte(i);
        int extra = b < 0x80 ? 0 : (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xE ? 2 : (b >> 3) == 0x1E ? 3 : -1;
        // The last byte needed, at i + extra, must lie inside the text; a plain ASCII byte always
        // passes. A rejected sequence costs one byte, and decoding resumes at the next.
        if (extra < 0 || i + static_cast<size_t>(extra) >= text.size() + (extra == 0 ? 1 : 0)) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for one, two or three
        // continuation bytes. E2 82 AC gives 2, then 0x82, then 0x20AC.
        std::uint32_t cp = extra == 0 ? b : (b & (0x3F >> extra));
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            unsigned char c = byte(i + static_cast<size_t>(k));
            if ((c >> 6) != 0x2) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (c & 0x3F);
        }
        static constexpr std::uint32_t kMin[4] = {0, 0x80, 0x800, 0x10000};
        // kMin rejects overlong forms: C0 80 would decode to 0, below 0x80, and yields two
        // replacement characters instead.
        if (!ok || cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

void TextLayout::AppendUtf8(std::string& out, std::uint32_t cp) {
    // Surrogates and values past the Unicode range have no valid encoding, so the replacement
    // character is written for them.
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::size_t TextLayout::CodepointCount(std::string_view text) { return DecodeUtf8(text).size(); }

// Removes one code point, so a letter followed by a combining mark takes two calls. For "a"
// followed by E2 82 AC, `end` steps back from 3 to 1 and "a" remains.
void TextLayout::PopCodepoint(std::string& text) {
    if (text.empty()) return;
    size_t end = text.size() - 1;
    // Step back over continuation bytes, at most three, to the lead byte.
    for (int k = 0; k < 3 && end > 0 && (static_cast<unsigned char>(text[end]) >> 6) == 0x2; ++k) --end;
    std::vector<std::uint32_t> tail = DecodeUtf8(std::string_view(text).substr(end));
    // A broken tail decodes to several replacement characters: drop just its last byte then.
    text.erase(tail.size() == 1 ? end : text.size() - 1);
}

namespace {

// A no-break space is not listed, so lines do not wrap at it.
bool IsSpace(std::uint32_t cp) { return cp == ' ' || cp == '\t'; }

struct Range {
    size_t begin, end;
};

}  // namespace

TextLayoutResult TextLayout::Build(Font& font, std::string_view text, const TextSettings& s) {
    TextLayoutResult result;
    int px = Mathf::Clamp(s.pixelSize, Font::kMinPixelSize, Font::kMaxPixelSize);
    // Canvas units per raster pixel: font size 14 rasterised at 21 pixels gives 2/3.
    float unit = s.fontSize > 0.0f ? s.fontSize / static_cast<float>(px) : 0.0f;
    std::vector<std::uint32_t> cps = DecodeUtf8(text);
    // Makes "\r\n" count as one line break.
    std::erase(cps, static_cast<std::uint32_t>('\r'));

    auto advance = [&](std::uint32_t cp) { return font.GetGlyph(IsSpace(cp) ? ' ' : cp, px).advance; };
    // Zero means no wrapping, which also applies to a rectangle of zero width.
    float maxWidth = s.wrap ? s.rect.width / (unit > 0.0f ? unit : 1.0f) : 0.0f;  // pixels

    // Lines as ranges of code points, without their "\n".
    std::vector<Range> lines;
    size_t p0 = 0;
    // Each pass handles the text up to one newline. Empty text still gives one empty line, and a
    // trailing newline adds one, so `lines` is never empty and lines.size() - 1 below cannot wrap
    // around.
    while (true) {
        size_t p1 = p0;
        while (p1 < cps.size() && cps[p1] != '\n') ++p1;
        size_t i = p0;
        do {
            size_t start = i, j = i, lastSpace = SIZE_MAX;
            float width = 0.0f;
            for (; j < p1; ++j) {
                float adv = advance(cps[j]) + (j > start ? font.Kerning(cps[j - 1], cps[j], px) : 0.0f);
                // The j > start test puts at least one character on each line, so the loop
                // advances even in a very narrow rectangle. Spaces may overhang the edge.
                if (maxWidth > 0.0f && j > start && !IsSpace(cps[j]) && width + adv > maxWidth) break;
                width += adv;
                if (IsSpace(cps[j])) lastSpace = j;
            }
            if (j >= p1) {
                lines.push_back({start, p1});
                break;
            }
            // With 10-pixel advances, no kerning and a width of 50, "aaa bbb" stops at the second
            // b and breaks at the space, giving "aaa" and "bbb". "abcdefg" has no space and splits
            // after five letters. A space at the very start is no break point, since it would
            // leave an empty line.
            if (lastSpace != SIZE_MAX && lastSpace > start) {
                lines.push_back({start, lastSpace});
                i = lastSpace + 1;
                while (i < p1 && IsSpace(cps[i])) ++i;
            } else {
                lines.push_back({start, j});
                i = j;
            }
        } while (i < p1);
        if (p1 >= cps.size()) break;
        p0 = p1 + 1;
    }

    float ascent = font.Ascent(px), descent = font.Descent(px);
    float lineStep = font.LineHeight(px) * s.lineSpacing;
    // Descent is subtracted, so it counts as negative below the baseline. Ascent 16, descent -4, a
    // step of 24 and three lines give 20 + 48 = 68 pixels.
    float blockHeight = (ascent - descent + lineStep * static_cast<float>(lines.size() - 1)) * unit;
    result.ascent = ascent * unit;
    result.descent = descent * unit;

    // Relies on TextAnchor numbering its values row by row, three to a row from the top, so 4 is
    // the centre. Y grows upward.
    int column = static_cast<int>(s.alignment) % 3, row = static_cast<int>(s.alignment) / 3;
    float top = row == 0 ? s.rect.YMax() : row == 1 ? s.rect.Center().y + blockHeight * 0.5f : s.rect.YMin() + blockHeight;
    auto snap = [&](float v) { return unit > 0.0f ? Mathf::Round(v / unit) * unit : v; };

    float widest = 0.0f;
    for (size_t li = 0; li < lines.size(); ++li) {
        const Range& r = lines[li];
        // Pen positions in whole pixels; the width ignores trailing spaces.
        std::vector<float> pens;
        float pen = 0.0f, inkEnd = 0.0f;
        for (size_t k = r.begin; k < r.end; ++k) {
            if (k > r.begin) pen += font.Kerning(cps[k - 1], cps[k], px);
            pen = Mathf::Round(pen);
            // Spaces get an entry too, so that pens[k - r.begin] below matches its code point.
            pens.push_back(pen);
            pen += advance(cps[k]);
            if (!IsSpace(cps[k])) inkEnd = pen;
        }
        float width = inkEnd * unit;
        float left = column == 0 ? s.rect.XMin() : column == 1 ? s.rect.Center().x - width * 0.5f : s.rect.XMax() - width;
        TextLine line;
        line.left = snap(left);
        line.width = width;
        line.baseline = snap(top - ascent * unit - lineStep * unit * static_cast<float>(li));
        line.firstQuad = static_cast<int>(result.quads.size());
        for (size_t k = r.begin; k < r.end; ++k) {
            if (IsSpace(cps[k])) continue;
            const Font::Glyph& g = font.GetGlyph(cps[k], px);
            // Such a glyph has no atlas page to draw from, but its advance is already in the pen
            // positions.
            if (g.page < 0) continue;
            TextQuad q;
            q.min = {line.left + (pens[k - r.begin] + g.offset.x) * unit, line.baseline + g.offset.y * unit};
            q.max = q.min + g.size * unit;
            q.uvMin = g.uv.Min();
            q.uvMax = g.uv.Max();
            q.page = g.page;
            result.quads.push_back(q);
        }
        line.quadCount = static_cast<int>(result.quads.size()) - line.firstQuad;
        result.lines.push_back(line);
        widest = Mathf::Max(widest, width);
        // Uses the pen rather than the ink end, so the caret moves past trailing spaces on the
        // last line.
        if (li + 1 == lines.size()) result.caret = {line.left + pen * unit, line.baseline};
    }
    result.preferredSize = {widest, blockHeight};
    return result;
}

}  // namespace engine
