/*
 * Reads colours from hexadecimal text and writes them back; malformed text gives no colour.
 */
#include "engine/math/color.h"

#include <fmt/format.h>

#include <charconv>

namespace engine {

std::optional<Color> Color::Parse(std::string_view text) {
    if (!text.starts_with('#') || (text.size() != 7 && text.size() != 9)) return std::nullopt;
    unsigned digits = 0;
    const char* end = text.data() + text.size();
    // Stopping early means a character that is no hex digit, as in "#12G456".
    if (std::from_chars(text.data() + 1, end, digits, 16).ptr != end) return std::nullopt;
    // "#FF800080" splits into 0xFF8000 and 0x80, an alpha of 128 / 255.
    return text.size() == 7 ? Hex(digits) : Hex(digits >> 8, float(digits & 255) / 255);
}

std::string Color::ToString() const {
    const auto byte = [](float channel) { return RoundToInt(Clamp01(channel) * 255); };
    return fmt::format("#{:02X}{:02X}{:02X}{:02X}", byte(r), byte(g), byte(b), byte(a));
}

}  // namespace engine
