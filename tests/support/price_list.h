#pragma once

#include <cstdint>
#include <map>
#include <vector>

namespace game {

/// The prices and rewards as the table sources in content/ write them, read with no help from the game or its server,
/// so that a trial can judge both by them. Every diamond amount is in hundredths.
class PriceList {
public:
    struct Reward {
        std::int64_t diamonds = 0;
        std::vector<int> boxes;
    };

    /// Read once, on first use.
    static const PriceList& OfContent();

    /// What the server owes for a donation: each item id once per unit, and the table id of each piece.
    std::int64_t Donation(const std::vector<int>& items, const std::vector<int>& equipItems) const;
    const Reward& AchievementReward(int id) const { return achievementRewards_.at(id); }
    std::int64_t BoxPrice(int id) const { return boxPrices_.at(id); }
    std::int64_t ContinuePrice() const { return continuePrice_; }

private:
    PriceList();

    std::map<int, std::int64_t> itemDonations_;
    /// Gear and relic stones, which share an id space.
    std::map<int, std::int64_t> equipmentDonations_;
    std::map<int, Reward> achievementRewards_;
    std::map<int, std::int64_t> boxPrices_;
    std::int64_t continuePrice_ = 0;
};

}  // namespace game
