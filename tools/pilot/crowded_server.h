#pragma once

#include <filesystem>
#include <string>

#include "game/server/rt_records.h"

namespace pilot {

/// A players' file as a server that has run for years might hold it: players by the million, each with a device
/// account, its sign-in and the tokens of sign-ins long ended, and some of them with both shelves full of boxes.
struct Crowd {
    int players = 1'000'000;
    /// Tokens of ended sign-ins per player, kept as a server that never deleted them kept them.
    int endedSignIns = 2;
    /// The first players, whose shelves hold `boxesPerShelf` boxes of the id `box` each.
    int fullPlayers = 200;
    int boxesPerShelf = 10'000;
    int box = 1;
};

/// The account of the crowd's player number `n`, from 0.
game::ServerDataAccount CrowdAccount(int n);

/// Adds the crowd to the players' file in `dataFolder`, which no server may have open meanwhile. Only tables that
/// every earlier server had are written, so that the same file measures an earlier server too.
void FillCrowd(const std::filesystem::path& dataFolder, const Crowd& crowd);

}  // namespace pilot
