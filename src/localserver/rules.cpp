#include "localserver/rules.h"

#include <algorithm>

#include "engine/data/fields.h"
#include "localserver/table_shelf.h"

namespace localserver {
namespace {

constexpr std::int64_t kHundredths = 100;
constexpr int kDiamondReward = 2;
constexpr int kChestBoxReward = 1001;
constexpr int kGiftGrade = 2;

// The few columns of each table that the server has a use for.

struct BoxRow {
    int id = 0;
    std::optional<int> buyPoint;
    FIELDS(id, buyPoint)
};

struct AchievementRow {
    int id = 0;
    struct Reward {
        int kind = 0;
        std::vector<int> value;
        FIELDS(kind, value)
    } reward;
    FIELDS(id, reward)
};

struct PricedRow {
    int id = 0;
    struct Price {
        int donation = 0;
        FIELDS(donation)
    } price;
    FIELDS(id, price)
};

struct GearRow {
    int id = 0;
    int grade = 0;
    std::vector<int> job;
    FIELDS(id, grade, job)
};

struct LoginRow {
    int id = 0;
    int chestBoxId = 0;
    FIELDS(id, chestBoxId)
};

struct SeasonRow {
    int id = 0;
    int startRank = 1;
    std::optional<int> endRank;
    std::vector<int> rewards;
    FIELDS(id, startRank, endRank, rewards)
};

struct SystemRow {
    int id = 0;
    struct Battle {
        int continueDiamond = 0;
        FIELDS(continueDiamond)
    } battle;
    FIELDS(id, battle)
};

/// In the order of their ids.
template <class Row>
std::vector<Row> RowsOf(const TableShelf& tables, std::string_view name) {
    auto rows = engine::FromValue<std::vector<Row>>(tables.Rows(name));
    std::ranges::sort(rows, {}, &Row::id);
    return rows;
}

Rules::Reward RewardOf(const AchievementRow& row) {
    Rules::Reward reward;
    if (row.reward.kind == kChestBoxReward) reward.boxes = row.reward.value;
    if (row.reward.kind == kDiamondReward) {
        for (const int diamonds : row.reward.value) reward.diamonds += diamonds * kHundredths;
    }
    return reward;
}

std::map<int, int> DonationsOf(const TableShelf& tables, std::string_view name) {
    std::map<int, int> donations;
    for (const auto& row : RowsOf<PricedRow>(tables, name)) donations[row.id] = row.price.donation;
    return donations;
}

}  // namespace

Rules Rules::From(const TableShelf& tables) {
    Rules rules;
    for (const auto& row : RowsOf<BoxRow>(tables, "GameDataChestBox")) {
        rules.boxPrices[row.id] = row.buyPoint ? std::optional(*row.buyPoint * kHundredths) : std::nullopt;
    }
    for (const auto& row : RowsOf<AchievementRow>(tables, "GameDataAchievement")) {
        rules.achievementRewards[row.id] = RewardOf(row);
    }
    rules.itemDonations = DonationsOf(tables, "GameDataItem");
    rules.equipmentDonations = DonationsOf(tables, "GameDataEqiupItem");
    rules.equipmentDonations.merge(DonationsOf(tables, "GameDataVornStone"));
    for (const auto& row : RowsOf<GearRow>(tables, "GameDataEqiupItem")) {
        if (row.grade == kGiftGrade && !row.job.empty()) rules.giftsByJob[row.job.front()].push_back(row.id);
    }
    for (const auto& row : RowsOf<LoginRow>(tables, "GameDataDailyLoginReward")) {
        rules.loginBoxes.push_back(row.chestBoxId);
    }
    for (const auto& row : RowsOf<SeasonRow>(tables, "GameDataSeasonReward")) {
        rules.seasonTiers.push_back({row.startRank, row.endRank, row.rewards});
    }
    if (const auto system = RowsOf<SystemRow>(tables, "GameDataSystem"); !system.empty()) {
        rules.continuePrice = system.front().battle.continueDiamond * kHundredths;
    }
    return rules;
}

}  // namespace localserver
