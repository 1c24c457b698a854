#pragma once

#include <string>
#include <string_view>

namespace game {

enum class NicknameFault { None, WrongLength, ForbiddenCharacter };

/// The rule that the game and its server share: 3 to 12 UTF-16 code units of well-formed UTF-8, with little
/// punctuation and, judged by their Unicode categories, no spaces or separators of any kind, no control, format,
/// private-use or unassigned characters, nothing that text shows as nothing, and no mark before a letter to carry it,
/// since every player is shown the name on the ranking.
NicknameFault CheckNickname(std::string_view nickname);

/// What two names that look alike share, whatever their case: the Unicode confusable skeleton of the case-folded name.
/// Meant for names that pass the rule.
std::string NicknameSkeleton(std::string_view nickname);

}  // namespace game
