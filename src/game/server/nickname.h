#pragma once

#include <string_view>

namespace game {

enum class NicknameFault { None, WrongLength, ForbiddenCharacter };

/// The rule that the game and its server share: 3 to 12 UTF-16 code units, with no blanks and little punctuation.
NicknameFault CheckNickname(std::string_view nickname);

}  // namespace game
