#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace localserver {

class TableShelf;

/// The prices and rewards that the server takes from the game's own tables. Diamonds are hundredths.
struct Rules {
    struct Reward {
        std::int64_t diamonds = 0;
        std::vector<int> boxes;
    };

    struct SeasonTier {
        int firstRank = 1;
        /// Absent for the tier that takes everyone else.
        std::optional<int> lastRank;
        std::vector<int> boxes;
    };

    /// A table that the shelf lacks gives no rules.
    static Rules From(const TableShelf& tables);

    /// Every chest box; one without a price is not for sale.
    std::map<int, std::optional<std::int64_t>> boxPrices;
    std::map<int, Reward> achievementRewards;
    std::map<int, int> itemDonations;
    /// Gear and relic stones, which share an id space.
    std::map<int, int> equipmentDonations;
    /// The gear that the goddess may give, by the job it suits best.
    std::map<int, std::vector<int>> giftsByJob;
    /// The box of each day of the series, from its first day.
    std::vector<int> loginBoxes;
    std::vector<SeasonTier> seasonTiers;
    std::int64_t continuePrice = 0;
    /// The rank score of a run that reached the deepest level the dungeons hold in no time at all.
    float bestScore = 0;
};

}  // namespace localserver
