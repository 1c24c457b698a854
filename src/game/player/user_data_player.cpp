/*
 * Answers yes-or-no questions about the player's saved record by scanning its lists, and changes
 * nothing.
 */
#include "game/player/user_data_player.h"

#include <algorithm>

namespace game {

// Claimed ids alone keep the history from being empty, even when the diamonds net to 0.
bool UserDataOfflineHistory::IsEmpty() const {
    return diamondHistory == 0 && addChestBoxHistory.empty() && removeChestBoxHistory.empty() &&
           addBuyChestBoxHistory.empty() && removeBuyChestBoxHistory.empty() && claimedAchievementIds.empty();
}

bool UserDataPlayer::HasCleared(TutorialCode code) const {
    return std::ranges::count(clearedTutorialCodes, code) > 0;
}

bool UserDataPlayer::HasCleared(ControlGuideKind kind) const {
    return std::ranges::count(clearedControlGuides, kind) > 0;
}

}  // namespace game
