#pragma once

#include <cstddef>
#include <string_view>
#include <utility>

namespace engine {

namespace detail {

/// The range that the byte after `lead` must lie in for the sequence to stay well formed; empty for a lead that starts
/// no sequence of more than one byte.
constexpr std::pair<unsigned char, unsigned char> SecondByteRange(unsigned char lead) {
    if (lead >= 0xC2 && lead <= 0xDF) return {0x80, 0xBF};
    if (lead == 0xE0) return {0xA0, 0xBF};
    if (lead == 0xED) return {0x80, 0x9F};
    if (lead >= 0xE1 && lead <= 0xEF) return {0x80, 0xBF};
    if (lead == 0xF0) return {0x90, 0xBF};
    if (lead == 0xF4) return {0x80, 0x8F};
    if (lead >= 0xF1 && lead <= 0xF3) return {0x80, 0xBF};
    return {1, 0};
}

constexpr std::size_t SequenceSize(unsigned char lead) {
    return lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
}

}  // namespace detail

/// How many UTF-16 code units the text would take, which is how the game's formats count characters. Bytes that are no
/// UTF-8 count as the one replacement character that each broken sequence decodes to.
constexpr int Utf16Length(std::string_view utf8) {
    int length = 0;
    std::size_t at = 0;
    while (at < utf8.size()) {
        const auto lead = static_cast<unsigned char>(utf8[at++]);
        ++length;
        if (lead < 0x80) continue;

        auto [low, high] = detail::SecondByteRange(lead);
        const std::size_t size = low <= high ? detail::SequenceSize(lead) : 1;
        std::size_t taken = 1;
        for (; taken < size && at < utf8.size(); ++taken, ++at, low = 0x80, high = 0xBF) {
            const auto next = static_cast<unsigned char>(utf8[at]);
            if (next < low || next > high) break;
        }
        if (taken == 4) ++length;
    }
    return length;
}

}  // namespace engine
