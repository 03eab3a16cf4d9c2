// Text: UTF-8 handling, line breaking and alignment, and glyph sizes under the canvas scale.

#include "UiTestSupport.h"

#include "engine/ui/Font.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"

#include <gtest/gtest.h>

namespace {

using namespace engine;

// Decodes and edits UTF-8 through TextLayout's static helpers, then lays strings out with the
// default font and compares lines, quads and caret with positions worked out from the rectangle.
// The Layout fixture's Build turns a string and an anchor into a result for a rectangle centred on
// the origin, y pointing up. The last test goes through a Text component instead, where the canvas
// scale decides the pixel size of the glyphs. Bytes that form no valid code point become U+FFFD,
// one for each byte in the cases here.
TEST(Utf8, DecodesAndReplacesWhatIsNotUtf8) {
    struct Case {
        const char* text;
        std::vector<std::uint32_t> cps;
    };
    for (const auto& c : {Case{"Ab", {'A', 'b'}}, Case{"\xC3\xA9", {0xE9}}, Case{"\xE2\x82\xAC", {0x20AC}},
                          Case{"\xF0\x9F\x98\x80", {0x1F600}}, Case{"\xC3", {0xFFFD}}, Case{"a\xFFz", {'a', 0xFFFD, 'z'}},
                          Case{"\xC0\xAF", {0xFFFD, 0xFFFD}}, Case{"\xED\xA0\x80", {0xFFFD, 0xFFFD, 0xFFFD}}}) {
        EXPECT_EQ(TextLayout::DecodeUtf8(c.text), c.cps) << c.text;
    }
    std::string s;
    for (std::uint32_t cp : {0x41u, 0xE9u, 0x20ACu, 0x1F600u}) TextLayout::AppendUtf8(s, cp);
    EXPECT_EQ(s, "A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");
}

// Continuation bytes go with their lead byte: the string shrinks from six bytes to three, then to
// one. Popping an empty string leaves it empty.
TEST(Utf8, PoppingRemovesAWholeCodePoint) {
    std::string s = "A\xC3\xA9\xE2\x82\xAC";
    TextLayout::PopCodepoint(s);
    EXPECT_EQ(s, "A\xC3\xA9");
    TextLayout::PopCodepoint(s);
    EXPECT_EQ(s, "A");
    TextLayout::PopCodepoint(s);
    EXPECT_EQ(s, "");
    TextLayout::PopCodepoint(s);
    EXPECT_EQ(s, "");
}

class Layout : public ::testing::Test {
protected:
    void SetUp() override {
        font = Font::Default();
        ASSERT_NE(font, nullptr) << "the UI font should be in the build";
    }
    // Font size and pixel size are equal, so no canvas scale enters. With the default width the
    // rectangle runs from -200 to 200 across and -100 to 100 up, the edges the alignment test
    // counts on.
    TextLayoutResult Build(const std::string& text, TextAnchor alignment, bool wrap = true, float width = 400) {
        TextSettings s;
        s.fontSize = 20;
        s.pixelSize = 20;
        s.rect = Rect::MinMaxRect(-width / 2, -100, width / 2, 100);
        s.alignment = alignment;
        s.wrap = wrap;
        return TextLayout::Build(*font, text, s);
    }
    std::shared_ptr<Font> font;
};

TEST_F(Layout, LinesAlignWithinTheRectangle) {
    struct Case {
        TextAnchor anchor;
        int column, row;  // 0 left/top, 1 centre, 2 right/bottom
    };
    for (auto c : {Case{TextAnchor::UpperLeft, 0, 0}, Case{TextAnchor::UpperCenter, 1, 0},
                   Case{TextAnchor::UpperRight, 2, 0}, Case{TextAnchor::MiddleLeft, 0, 1},
                   Case{TextAnchor::MiddleCenter, 1, 1}, Case{TextAnchor::LowerRight, 2, 2},
                   Case{TextAnchor::LowerCenter, 1, 2}}) {
        TextLayoutResult r = Build("LEVEL 12", c.anchor);
        ASSERT_EQ(r.lines.size(), 1u);
        const TextLine& line = r.lines[0];
        // A right-aligned line ends at the edge, so its left is 200 minus its own width.
        float expectedLeft = c.column == 0 ? -200.0f : c.column == 1 ? -line.width / 2 : 200.0f - line.width;
        EXPECT_NEAR(line.left, expectedLeft, 1.0f) << static_cast<int>(c.anchor);
        float top = line.baseline + r.ascent, bottom = line.baseline + r.descent;
        float expectedMiddle = c.row == 0 ? 100.0f - (top - bottom) / 2 : c.row == 1 ? 0.0f : -100.0f + (top - bottom) / 2;
        EXPECT_NEAR((top + bottom) / 2, expectedMiddle, 1.0f) << static_cast<int>(c.anchor);
        // Glyphs lie within the line.
        for (const TextQuad& q : r.quads) {
            EXPECT_GE(q.min.x, line.left - 2.0f);
            EXPECT_LE(q.max.x, line.left + line.width + 2.0f);
        }
    }
}

TEST_F(Layout, WrapsAtSpacesAndBreaksLongWords) {
    float word = Build("WWWW", TextAnchor::UpperLeft, false).lines[0].width;
    float width = word * 2.5f;  // room for two words and a space, not three
    TextLayoutResult r = Build("WWWW WWWW WWWW", TextAnchor::UpperLeft, true, width);
    ASSERT_EQ(r.lines.size(), 2u);
    // Spaces make no quads: two words of four letters give 8, the third word 4.
    EXPECT_EQ(r.lines[0].quadCount, 8);
    EXPECT_EQ(r.lines[1].quadCount, 4);
    EXPECT_GT(r.lines[0].baseline, r.lines[1].baseline);

    EXPECT_EQ(Build("WWWW WWWW WWWW", TextAnchor::UpperLeft, false, width).lines.size(), 1u) << "wrap off";
    // 2.5 words is room for about ten W's, so sixteen break inside the word into two lines.
    EXPECT_EQ(Build("WWWWWWWWWWWWWWWW", TextAnchor::UpperLeft, true, width).lines.size(), 2u) << "a long word";
    EXPECT_EQ(Build("A\nB\n\nC", TextAnchor::UpperLeft).lines.size(), 4u) << "line breaks, an empty line kept";
    EXPECT_EQ(Build("", TextAnchor::UpperLeft).lines.size(), 1u);
}

TEST_F(Layout, CaretFollowsTheTextAndItsTrailingSpaces) {
    TextLayoutResult plain = Build("AB", TextAnchor::UpperLeft);
    TextLayoutResult spaced = Build("AB ", TextAnchor::UpperLeft);
    EXPECT_GT(plain.caret.x, -200.0f);
    EXPECT_GT(spaced.caret.x, plain.caret.x);
    // A trailing space moves the caret but is left out of the line's width. Alignment works from
    // that width, so the space does not shift centred or right-aligned text.
    EXPECT_FLOAT_EQ(spaced.lines[0].width, plain.lines[0].width);
}

TEST(TextLabel, GlyphsAreRasterisedAtTheirSizeOnScreen) {
    test::UiWorld ui;
    Canvas* canvas = ui.MakeCanvas();
    GameObject* o = GameObject::Create("Title", &canvas->GetTransform());
    auto* text = o->AddComponent<Text>();
    text->GetUiRect().sizeDelta = {800, 200};
    text->SetText("H");
    text->fontSize = 80;  // reference units: 40 pixels on the half-size headless screen
    ui.ui->UpdateLayout();
    EXPECT_FLOAT_EQ(text->PixelsPerUnit(), 0.5f);
    const TextLayoutResult& layout = text->Layout(text->PixelsPerUnit());
    ASSERT_EQ(layout.quads.size(), 1u);
    // An "H" is about 0.73 em tall in DejaVu Sans; in local units that is of 80, however it was rasterised.
    float height = layout.quads[0].max.y - layout.quads[0].min.y;
    EXPECT_NEAR(height, 0.73f * 80.0f, 4.0f);
    // 80 units at 0.5 pixels per unit ask for a 40-pixel glyph, about 29 pixels tall, while the
    // quad above stays near 58 local units.
    const Font::Glyph& g = text->UsedFont()->GetGlyph('H', 40);
    EXPECT_NEAR(g.size.y, 0.73f * 40.0f, 2.0f);
}

}  // namespace
