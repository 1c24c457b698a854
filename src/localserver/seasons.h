#pragma once

#include "game/server/rt_records.h"
#include "localserver/call.h"

// The routes of the ranking. Seasons follow each other without a gap from midnight, UTC, of the day on which the
// server was first asked about one.

namespace localserver {

inline constexpr UnixTime kSeasonLength = 14 * kSecondsPerDay;

game::RTRankResult AddScore(Call& call, const game::RTRankRequest& request);
game::RTTopRankResult TopRanks(Call& call, const game::RTTopRankRequest& request);
/// Pays each finished season once, oldest first, and ends with the player's place in the current one.
game::RTCheckSeasonResult CheckSeason(Call& call);

}  // namespace localserver
