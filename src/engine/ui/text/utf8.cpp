/*
 * Converts between UTF-8 and code points without reporting errors: whatever is malformed, or is no
 * Unicode scalar value, becomes the replacement character. When decoding, the count of leading one
 * bits in the first byte gives the length of the sequence, with zero meaning ASCII.
 */
#include "engine/ui/text/utf8.h"

#include <bit>
#include <optional>

namespace engine {
namespace {

constexpr char32_t kReplacement = 0xFFFD;
constexpr char32_t kSmallestOfLength[] = {0, 0, 0x80, 0x800, 0x10000};

bool IsScalar(char32_t code) {
    return code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
}

std::optional<char32_t> DecodeSequence(std::string_view text, size_t length) {
    if (length < 2 || length > 4 || text.size() < length) return std::nullopt;
    // The mask keeps the payload of the lead byte: 0x0F for a length of 3.
    char32_t code = static_cast<unsigned char>(text[0]) & (0x7Fu >> length);
    for (const unsigned char byte : text.substr(1, length - 1)) {
        if ((byte & 0xC0) != 0x80) return std::nullopt;
        code = code << 6 | (byte & 0x3F);
    }
    // Refuses overlong forms: C0 80 decodes to 0, which is below the 0x80 that two bytes must
    // reach.
    if (code < kSmallestOfLength[length] || !IsScalar(code)) return std::nullopt;
    return code;
}

}  // namespace

std::u32string DecodeUtf8(std::string_view text) {
    std::u32string result;
    result.reserve(text.size());
    while (!text.empty()) {
        const auto lead = static_cast<unsigned char>(text[0]);
        const auto length = static_cast<size_t>(std::countl_one(lead));
        const auto code = length == 0 ? std::optional<char32_t>(lead) : DecodeSequence(text, length);
        result += code.value_or(kReplacement);
        // A malformed sequence costs one byte only, so E2 41 gives a replacement and then the
        // intact "A".
        text.remove_prefix(code && length > 0 ? length : 1);
    }
    return result;
}

std::string EncodeUtf8(std::u32string_view text) {
    std::string result;
    for (char32_t code : text) {
        if (!IsScalar(code)) code = kReplacement;
        if (code < 0x80) {
            result += static_cast<char>(code);
            continue;
        }
        const int tail = code < 0x800 ? 1 : code < 0x10000 ? 2 : 3;
        // The shift builds the length marker in the low byte. U+20AC has a tail of 2: E0 | 2 gives
        // E2, and the loop adds 82 and AC.
        result += static_cast<char>(0xFF80 >> tail | code >> 6 * tail);
        for (int i = tail - 1; i >= 0; --i) result += static_cast<char>(0x80 | (code >> 6 * i & 0x3F));
    }
    return result;
}

}  // namespace engine
