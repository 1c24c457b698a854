/*
 * Handlers that take the player from the `Call` and refuse by throwing, so a returned record
 * describes only a deed that went through.
 */
#pragma once

#include "game/server/rt_records.h"
#include "localserver/call.h"

// The routes that move diamonds and chest boxes.

namespace localserver {

// A second call on the same local day adds no box and returns 0 first, with the count unchanged.
game::RTDailyLoginRewardResult DailyLogin(Call& call);
game::RTClearAchievementResult ClearAchievement(Call& call, const game::RTClearAchievementRequest& request);
game::RTBuyChestBoxResult BuyChestBox(Call& call, const game::RTBuyChestBoxRequest& request);
game::RTBuyChestBoxCancelResult CancelChestBox(Call& call, const game::RTBuyChestBoxCancelRequest& request);
game::RTBuyChestBoxUseResult UseChestBoxes(Call& call);
game::RTDonationResult Donate(Call& call, const game::RTDonationReqeust& request);
game::RTOfflineHistoryResult ReplayOfflineHistory(Call& call, const game::RTOfflineHistoryReqeust& request);
void ContinueRun(Call& call);
game::RTGoddessGiftResult RollGoddessGift(Call& call);

}  // namespace localserver
