#pragma once

#include <string>
#include <string_view>

namespace game {

enum class NicknameFault { None, WrongLength, ForbiddenCharacter };

/// The rule that the game and its server share: 3 to 12 UTF-16 code units of well-formed UTF-8 that is safe to show,
/// with none of the game's forbidden characters: ~ ! @ # $ % ^ & * ( ) = + | \ / : ; . , ? " < > ' , the space, the
/// spaces U+2000 to U+2006, the zero-width space, the ideographic space and the Hangul filler.
NicknameFault CheckNickname(std::string_view nickname);

/// Whether every player may be shown the name as it stands: well-formed UTF-8 with no control characters, no line or
/// paragraph separators, nothing that turns the direction of the text after it, and no unassigned characters. Names
/// that an earlier server took pass this even where they break the rest of the rule.
bool IsShownSafely(std::string_view nickname);

/// What two names that look alike share, whatever their case, their width or the invisible characters between their
/// letters. Within one word that mixes scripts, a letter outside the script that most of its letters share counts as
/// the letter it looks like, so that such a word is the twin of the name written in one script.
std::string NicknameSkeleton(std::string_view nickname);

/// Changes whenever `NicknameSkeleton` does, so that a server takes the skeletons of its names again.
inline constexpr int kNicknameSkeletonKind = 2;

}  // namespace game
