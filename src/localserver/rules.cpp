/*
 * Boils the game's tables down to one `Rules` value, so that the routes look up prices and rewards
 * without touching a table row again. `Rules::From` reads table after table, each sorted by id,
 * and the helpers turn rows into maps and rewards. A table that yields no rows just skips its loop
 * and leaves the defaults in place.
 */
#include "localserver/rules.h"

#include <algorithm>

#include "game/battle/formula_system.h"
#include "game/gamedata/records/dungeon_records.h"
#include "game/gamedata/records/item_records.h"
#include "game/gamedata/records/meta_records.h"
#include "localserver/table_shelf.h"

namespace localserver {
namespace {

using game::EnumDataSystemMoney;

// A table price of 5 becomes 500 in the rules.
constexpr std::int64_t kHundredths = 100;
constexpr game::EnumDataGrade kGiftGrade = game::EnumDataGrade::Rare;

/// In the order of their ids. Unlike the game, the server lets a row leave out the columns that it has no use for.
template <class Row>
std::vector<Row> RowsOf(const TableShelf& tables, std::string_view name) {
    // The order carries meaning later on: the login series and the season tiers take their
    // sequence from it, and the system settings come from the first row.
    auto rows = engine::FromValue<std::vector<Row>>(tables.Rows(name));
    std::ranges::sort(rows, {}, [](const Row& row) { return row.id.value(); });
    return rows;
}

Rules::Reward RewardOf(const game::GameDataAchievement& row) {
    Rules::Reward reward;
    if (row.reward.kind == EnumDataSystemMoney::ChestBox) reward.boxes = row.reward.value;
    reward.diamonds = game::DiamondPointsOf(row.reward);
    return reward;
}

template <class Row>
std::map<int, int> DonationsOf(const std::vector<Row>& rows) {
    std::map<int, int> donations;
    // An item without a donation value still gets an entry, with 0, so a known id can be told from
    // an unknown one.
    for (const Row& row : rows) donations[row.id] = row.price.donation.value_or(0);
    return donations;
}

}  // namespace

Rules Rules::From(const TableShelf& tables) {
    Rules rules;
    for (const auto& row : RowsOf<game::GameDataChestBox>(tables, "GameDataChestBox")) {
        // The entry is made even without a price, so an unsold box stays distinct from an id that
        // no table has.
        rules.boxPrices[row.id] = row.buyPoint ? std::optional(row.buyPoint.value() * kHundredths) : std::nullopt;
    }
    for (const auto& row : RowsOf<game::GameDataAchievement>(tables, "GameDataAchievement")) {
        rules.achievementRewards[row.id] = RewardOf(row);
    }

    const auto gear = RowsOf<game::GameDataEqiupItem>(tables, "GameDataEqiupItem");
    rules.itemDonations = DonationsOf(RowsOf<game::GameDataItem>(tables, "GameDataItem"));
    rules.equipmentDonations = DonationsOf(gear);
    // `merge` moves only the ids that the map lacks, so gear would keep its value if a stone had
    // the same id.
    rules.equipmentDonations.merge(DonationsOf(RowsOf<game::GameDataVornStone>(tables, "GameDataVornStone")));
    for (const auto& row : gear) {
        // The test for an empty job list must come before `front()`. A piece that suits several
        // jobs is filed under the first alone.
        if (row.grade != kGiftGrade || row.job.empty()) continue;
        rules.giftsByJob[static_cast<int>(row.job.front())].push_back(row.id);
    }

    for (const auto& row : RowsOf<game::GameDataDailyLoginReward>(tables, "GameDataDailyLoginReward")) {
        rules.loginBoxes.push_back(row.chestBoxId);
    }
    for (const auto& row : RowsOf<game::GameDataSeasonReward>(tables, "GameDataSeasonReward")) {
        const auto lastRank = row.endRank ? std::optional(row.endRank.value()) : std::nullopt;
        rules.seasonTiers.push_back({row.startRank.value_or(1), lastRank, row.rewards});
    }
    // A run starts at level 1 and goes one level deeper with each battle on its road, one from each spot group of each
    // dungeon in turn.
    int deepestLevel = 1;
    for (const auto& row : RowsOf<game::GameDataDungeon>(tables, "GameDataDungeon")) {
        // Two dungeons with 3 and 4 spot groups give 1 + 3 + 4 = 8.
        deepestLevel += static_cast<int>(row.spotGroupIds.size());
    }
    rules.bestScore = game::FormulaSystem::CalcScore(deepestLevel, /*playTimeInternalHour=*/0);
    if (const auto system = RowsOf<game::GameDataSystem>(tables, "GameDataSystem"); !system.empty()) {
        rules.continuePrice = system.front().battle.continueDiamond.value_or(0) * kHundredths;
    }
    return rules;
}

}  // namespace localserver
