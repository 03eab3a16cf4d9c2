/*
 * Pins down the rules of Color and its byte form Color32: tolerant equality, clamped and unclamped
 * blending, rounding to bytes, and hex parsing. The tests are tables of cases run through one
 * loop, with the failing input printed by the helpers in MathTestUtil.h.
 */
#include "MathTestUtil.h"
#include "engine/core/math/Color.h"

#include <gtest/gtest.h>

using engine::Color;
using engine::Color32;

TEST(Color, EqualityThresholdIsTheSquaredDistance) {
    struct Case {
        Color a, b;
        bool equal;
    };
    // The cases hold the threshold between 9.8e-11 and 1.02e-10. Alpha counts like the other
    // channels: 2e-5 off in alpha alone is 4e-10, so unequal.
    for (auto c : {
             Case{{0, 0, 0, 1}, {9.9e-6f, 0, 0, 1}, true},                     // 9.8e-11
             Case{{0, 0, 0, 1}, {1.01e-5f, 0, 0, 1}, false},                   // 1.02e-10
             Case{{0, 0, 0, 0}, {4.9e-6f, 4.9e-6f, 4.9e-6f, 4.9e-6f}, true},   // 9.6e-11 over four channels
             Case{{0, 0, 0, 0}, {5.1e-6f, 5.1e-6f, 5.1e-6f, 5.1e-6f}, false},  // 1.04e-10
             Case{Color::white, {1, 1, 1, 1 - 2e-5f}, false},
             Case{Color::gray, Color::grey, true},
         }) {
        EXPECT_EQ(c.a == c.b, c.equal) << ::testing::PrintToString(c.b);
        EXPECT_EQ(c.a != c.b, !c.equal);
    }
}

TEST(Color, LerpClampsT) {
    struct Case {
        float t;
        Color expected;
    };
    for (auto c : {Case{-1, Color::black}, Case{0.25f, {0.25f, 0.25f, 0.25f, 1}}, Case{2, Color::white}}) {
        EXPECT_EQ(Color::Lerp(Color::black, Color::white, c.t), c.expected) << c.t;
    }
    // Without the clamp, 0 + (1 - 0) * 2 gives 2, while alpha stays 1 because both ends have 1.
    EXPECT_EQ(Color::LerpUnclamped(Color::black, Color::white, 2), (Color{2, 2, 2, 1}));
}

TEST(Color, BytesRoundToNearestAndClamp) {
    struct Case {
        Color c;
        Color32 expected;
    };
    // 0.5 * 255 is 127.5 and goes up to 128; 0.499 * 255 is 127.2 and goes down to 127.
    for (auto c :
         {Case{{0, 1, 0.2f, 1}, {0, 255, 51, 255}}, Case{{0.5f, 0.499f, 0.503f, 0}, {128, 127, 128, 0}},
          Case{{1.2f, -0.1f, 2, -5}, {255, 0, 255, 0}}}) {
        EXPECT_EQ(Color32::FromColor(c.c), c.expected) << ::testing::PrintToString(c.c);
    }
    // A byte must survive the trip through float and back unchanged, for all 256 values.
    for (int v = 0; v < 256; ++v) {
        auto b = static_cast<std::uint8_t>(v);
        Color32 bytes{b, b, b, b};
        EXPECT_EQ(Color32::FromColor(bytes.ToColor()), bytes) << v;
    }
}

TEST(Color, FromHex) {
    struct Case {
        const char* text;
        std::optional<Color> expected;
    };
    const Color orange{1, 128 / 255.0f, 0, 1};
    // Six digits imply alpha 1, eight carry it, and at most one leading # is accepted.
    for (auto c : {Case{"#FF8000", orange}, Case{"ff8000", orange}, Case{"#ff8000FF", orange},
                   Case{"#FF800080", Color{1, 128 / 255.0f, 0, 128 / 255.0f}}, Case{"#000000", Color::black},
                   Case{"", std::nullopt}, Case{"#", std::nullopt}, Case{"#FF80", std::nullopt},
                   Case{"#FF80000", std::nullopt}, Case{"#GG0000", std::nullopt},
                   Case{"#FF8000 ", std::nullopt}, Case{"##FF8000", std::nullopt}}) {
        std::optional<Color> got = Color::FromHex(c.text);
        // Stops on a mismatch, so the dereference of c.expected below is reached only when both
        // hold a value.
        ASSERT_EQ(got.has_value(), c.expected.has_value()) << c.text;
        if (got) {
            EXPECT_EQ(*got, *c.expected) << c.text;
        }
    }
}
