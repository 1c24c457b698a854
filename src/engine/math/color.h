/*
 * Holds a colour as four floats, with small operations that work channel by channel and return a
 * new colour.
 */
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/math/scalar.h"

namespace engine {

/// Channels from 0 to 1, alpha not premultiplied. The default is opaque white.
struct Color {
    float r = 1;
    float g = 1;
    float b = 1;
    float a = 1;

    static constexpr Color White() { return {}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    /// From 0xRRGGBB.
    static constexpr Color Hex(unsigned rgb, float alpha = 1) {
        // 0xFF8000 gives 255, 128 and 0, so about (1, 0.5, 0). Bits above the lowest 24 are
        // ignored.
        return {float(rgb >> 16 & 255) / 255, float(rgb >> 8 & 255) / 255, float(rgb & 255) / 255, alpha};
    }
    /// From "#RRGGBB" or "#RRGGBBAA".
    static std::optional<Color> Parse(std::string_view text);

    /// "#RRGGBBAA".
    std::string ToString() const;
    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    constexpr Color operator*(Color c) const { return {r * c.r, g * c.g, b * c.b, a * c.a}; }
    // Compares exactly: 0.5 written by `ToString` and parsed again is 128 / 255, which is not
    // equal.
    constexpr bool operator==(const Color&) const = default;
};

// Colour and alpha move separately: halfway from opaque red to `Clear()` is (0.5, 0, 0, 0.5), a
// darker red at half alpha.
constexpr Color Lerp(Color from, Color to, float t) {
    return {Lerp(from.r, to.r, t), Lerp(from.g, to.g, t), Lerp(from.b, to.b, t), Lerp(from.a, to.a, t)};
}

}  // namespace engine
