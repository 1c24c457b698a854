#include "game/server/nickname.h"

#include <algorithm>

#include "engine/base/utf16.h"

namespace game {
namespace {

constexpr int kMinLength = 3;
constexpr int kMaxLength = 12;
constexpr std::string_view kForbiddenAscii = R"(~!@#$%^&*()=+|\/:;.,?"<>' )";
constexpr std::string_view kForbiddenBlanks[] = {"\u2000", "\u2001", "\u2002", "\u2003", "\u2004",
                                                 "\u2005", "\u2006", "\u200B", "\u3000", "\u3164"};

}  // namespace

NicknameFault CheckNickname(std::string_view nickname) {
    const int length = engine::Utf16Length(nickname);
    if (length < kMinLength || length > kMaxLength) return NicknameFault::WrongLength;

    const auto isInNickname = [nickname](auto piece) { return nickname.find(piece) != std::string_view::npos; };
    const bool forbidden =
        std::ranges::any_of(kForbiddenAscii, isInNickname) || std::ranges::any_of(kForbiddenBlanks, isInNickname);
    return forbidden ? NicknameFault::ForbiddenCharacter : NicknameFault::None;
}

}  // namespace game
