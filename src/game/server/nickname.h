#pragma once

#include <string_view>

namespace game {

enum class NicknameFault { None, WrongLength, ForbiddenCharacter };

/// The rule that the game and its server share: 3 to 12 UTF-16 code units of well-formed UTF-8, with no blanks, little
/// punctuation, and no control or direction characters, since every player is shown the name on the ranking.
NicknameFault CheckNickname(std::string_view nickname);

}  // namespace game
