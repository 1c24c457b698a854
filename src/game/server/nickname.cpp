#include "game/server/nickname.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "engine/base/utf16.h"

namespace game {
namespace {

constexpr int kMinLength = 3;
constexpr int kMaxLength = 12;
constexpr std::string_view kForbiddenAscii = R"(~!@#$%^&*()=+|\/:;.,?"<>' )";
constexpr std::string_view kForbiddenBlanks[] = {"\u2000", "\u2001", "\u2002", "\u2003", "\u2004",
                                                 "\u2005", "\u2006", "\u200B", "\u3000", "\u3164"};
constexpr unsigned char kLastAsciiControl = 0x1F;
constexpr char32_t kFirstOtherControl = 0x7F;
constexpr char32_t kLastOtherControl = 0x9F;
/// The marks and the embeddings, overrides and isolates that turn the text around it, on every list it is shown in.
constexpr std::pair<char32_t, char32_t> kDirectionControls[] = {
    {0x061C, 0x061C}, {0x200E, 0x200F}, {0x202A, 0x202E}, {0x2066, 0x2069}};

constexpr unsigned char kContinuationMask = 0x3F;
constexpr int kContinuationBits = 6;
constexpr unsigned char kLeadMasks[] = {0, 0, 0x1F, 0x0F, 0x07};

/// Nothing when the text is no well-formed UTF-8.
std::optional<std::vector<char32_t>> CodePoints(std::string_view utf8) {
    std::vector<char32_t> points;
    for (std::size_t at = 0; at < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[at++]);
        if (lead < 0x80) {
            points.push_back(lead);
            continue;
        }
        auto [low, high] = engine::detail::SecondByteRange(lead);
        if (low > high) return std::nullopt;
        const std::size_t size = engine::detail::SequenceSize(lead);
        char32_t point = lead & kLeadMasks[size];
        for (std::size_t taken = 1; taken < size; ++taken, ++at, low = 0x80, high = 0xBF) {
            if (at >= utf8.size()) return std::nullopt;
            const auto next = static_cast<unsigned char>(utf8[at]);
            if (next < low || next > high) return std::nullopt;
            point = point << kContinuationBits | (next & kContinuationMask);
        }
        points.push_back(point);
    }
    return points;
}

bool IsControl(char32_t point) {
    if (point <= kLastAsciiControl || (point >= kFirstOtherControl && point <= kLastOtherControl)) return true;
    return std::ranges::any_of(kDirectionControls,
                               [point](auto range) { return point >= range.first && point <= range.second; });
}

}  // namespace

NicknameFault CheckNickname(std::string_view nickname) {
    const int length = engine::Utf16Length(nickname);
    if (length < kMinLength || length > kMaxLength) return NicknameFault::WrongLength;

    const auto isInNickname = [nickname](auto piece) { return nickname.find(piece) != std::string_view::npos; };
    const bool forbidden =
        std::ranges::any_of(kForbiddenAscii, isInNickname) || std::ranges::any_of(kForbiddenBlanks, isInNickname);
    const auto points = CodePoints(nickname);
    const bool unshowable = !points || std::ranges::any_of(*points, IsControl);
    return forbidden || unshowable ? NicknameFault::ForbiddenCharacter : NicknameFault::None;
}

}  // namespace game
