/*
 * Channel arithmetic here is unclamped and treats alpha like the other three channels, so sums and
 * scaled colours can leave 0..1 until Color32::FromColor clamps them. Hex text goes the other way:
 * FromHex collects bytes, builds a Color32 and returns its ToColor, so each parsed channel is a
 * byte divided by 255. Comparison is approximate for Color but exact for Color32.
 */
#pragma once
// Linear RGBA colour with float channels, nominally 0..1; Color32 is its 0..255 byte form.

#include "engine/core/math/Mathf.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

struct Color {
    // The defaults give opaque black; the fully transparent constant is clear.
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;

    // Only declared here because Color is still incomplete inside its own body; the constexpr
    // definitions follow at the end.
    static const Color white;
    static const Color black;
    static const Color red;
    static const Color green;
    static const Color blue;
    static const Color yellow;
    static const Color cyan;
    static const Color magenta;
    static const Color gray;
    static const Color grey;
    static const Color clear;

    constexpr Color operator+(const Color& o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    constexpr Color operator-(const Color& o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
    constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    // Alpha is scaled too: white * 0.5f is half transparent as well as grey.
    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    constexpr Color operator/(float s) const { return {r / s, g / s, b / s, a / s}; }
    // Equal when the squared RGBA distance is below 1e-10: colour matches in the game compare this way.
    constexpr bool operator==(const Color& o) const {
        // The tolerance is a distance of 1e-5, far below one byte step (1/255, about 0.0039), so
        // colours from different bytes never compare equal.
        float dr = r - o.r, dg = g - o.g, db = b - o.b, da = a - o.a;
        return dr * dr + dg * dg + db * db + da * da < 1e-10f;
    }
    constexpr bool operator!=(const Color& o) const { return !(*this == o); }

    static constexpr Color Lerp(const Color& from, const Color& to, float t) {
        return LerpUnclamped(from, to, Mathf::Clamp01(t));
    }
    // A t outside 0..1 extrapolates: channels 0.2 and 0.6 at t = 1.5 give 0.8, where Lerp stops at
    // 0.6.
    static constexpr Color LerpUnclamped(const Color& from, const Color& to, float t) {
        return from + (to - from) * t;
    }

    // "#RRGGBB" or "#RRGGBBAA" (the '#' may be left out, either case of hex digit); nothing otherwise.
    static std::optional<Color> FromHex(std::string_view text);
};

constexpr Color operator*(float s, const Color& c) {
    return c * s;
}

struct Color32 {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 255;

    constexpr bool operator==(const Color32&) const = default;

    constexpr Color ToColor() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }
    // Channels are clamped to 0..1 and rounded to the nearest byte.
    static Color32 FromColor(const Color& c) {
        auto byte = [](float v) {
            // Clamping comes before the cast, which would otherwise wrap. Ties go to even: 0.5
            // becomes 127.5, then 128. NaN passes through the clamp and ends as 0.
            return static_cast<std::uint8_t>(Mathf::RoundToInt(Mathf::Clamp01(v) * 255.0f));
        };
        return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
    }
};

inline std::optional<Color> Color::FromHex(std::string_view text) {
    if (!text.empty() && text.front() == '#') text.remove_prefix(1);
    // An even length of at most 8 keeps text[i + 1] and bytes[i / 2] in range below.
    if (text.size() != 6 && text.size() != 8) return std::nullopt;
    auto digit = [](char ch) -> int {
        if (ch >= '0' && ch <= '9') return ch - '0';
        if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
        if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
        return -1;
    };
    // Alpha starts at 255, so six digits give an opaque colour.
    std::uint8_t bytes[4] = {0, 0, 0, 255};
    for (std::size_t i = 0; i < text.size(); i += 2) {
        int hi = digit(text[i]);
        int lo = digit(text[i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        // "FF8000" gives 255, 128 and 0.
        bytes[i / 2] = static_cast<std::uint8_t>(hi * 16 + lo);
    }
    return Color32{bytes[0], bytes[1], bytes[2], bytes[3]}.ToColor();
}

inline constexpr Color Color::white{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color Color::black{0.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color Color::red{1.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color Color::green{0.0f, 1.0f, 0.0f, 1.0f};
inline constexpr Color Color::blue{0.0f, 0.0f, 1.0f, 1.0f};
inline constexpr Color Color::yellow{1.0f, 1.0f, 0.0f, 1.0f};
inline constexpr Color Color::cyan{0.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color Color::magenta{1.0f, 0.0f, 1.0f, 1.0f};
// Exactly 0.5, so it doesn't equal the parsed "#808080", whose channels are 128/255, about 0.502.
inline constexpr Color Color::gray{0.5f, 0.5f, 0.5f, 1.0f};
inline constexpr Color Color::grey{0.5f, 0.5f, 0.5f, 1.0f};
inline constexpr Color Color::clear{0.0f, 0.0f, 0.0f, 0.0f};

}  // namespace engine
