#include "game/server/nickname.h"

#include <algorithm>
#include <optional>
#include <string>

#include "engine/base/utf16.h"
#include "engine/ui/text/utf8.h"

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

/// Nothing when the text is no well-formed UTF-8: decoding turns each broken byte into U+FFFD, which then does not
/// encode back to the same bytes.
std::optional<std::u32string> CodePoints(std::string_view utf8) {
    std::u32string points = engine::DecodeUtf8(utf8);
    if (engine::EncodeUtf8(points) != utf8) return std::nullopt;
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
