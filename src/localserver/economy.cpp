#include "localserver/economy.h"

#include <algorithm>
#include <iterator>
#include <limits>
#include <random>

#include "engine/data/json.h"
#include "localserver/refusal.h"
#include "localserver/wallet.h"

namespace localserver {
namespace {

using game::RTErrorCode;

constexpr std::size_t kMaxHistoryLength = 10000;

/// The rule for an id that a request names; an unknown id makes the request malformed.
template <class Rule>
const Rule& RuleFor(const std::map<int, Rule>& rules, int id) {
    const auto found = rules.find(id);
    Require(found != rules.end());
    return found->second;
}

/// A history does not say in which order things happened, so boxes arrive before any leave. One that is gone already
/// was spent on another device, which is no reason to refuse the rest. Nor is a box that the tables no longer hold: the
/// game would send that history again at every start, and it would be refused every time, diamonds and all. So such a
/// box is left out, and the rest is taken.
void Replay(Call& call, Shelf shelf, const std::vector<int>& added, const std::vector<int>& removed) {
    Require(added.size() <= kMaxHistoryLength && removed.size() <= kMaxHistoryLength);
    Wallet wallet(call.database, call.player);
    std::vector<int> known;
    std::ranges::copy_if(added, std::back_inserter(known), [&](int box) { return call.rules.boxPrices.contains(box); });
    wallet.Put(shelf, known);
    wallet.Take(shelf, removed);
}

/// The game tells one history per sign-in, so the same one again is a request resent after a lost reply.
bool RememberIfNew(Call& call, const game::RTOfflineHistoryReqeust& history) {
    return call.database.Execute(
               "INSERT OR REPLACE INTO histories (player, json) SELECT ?1, ?2 "
               "WHERE NOT EXISTS (SELECT 1 FROM histories WHERE player = ?1 AND json = ?2)",
               call.player, engine::WriteJson(engine::ToValue(history))) > 0;
}

}  // namespace

game::RTDailyLoginRewardResult DailyLogin(Call& call) {
    Rows row = call.database.Query("SELECT timezone, login_count, login_day FROM players WHERE id = ?", call.player);
    Require(row.Next(), RTErrorCode::NotFoundUser);
    const std::int64_t today = (call.now + row.Int(0) * kSecondsPerHour) / kSecondsPerDay;
    const int lastCount = row.Int(1);
    const std::vector<int>& series = call.rules.loginBoxes;
    Wallet wallet(call.database, call.player);
    if (today <= row.Int64(2) || series.empty()) return {0, lastCount, wallet.Boxes(Shelf::Owned)};

    const int count = lastCount % static_cast<int>(series.size()) + 1;
    call.database.Execute("UPDATE players SET login_count = ?, login_day = ? WHERE id = ?", count, today, call.player);
    wallet.Put(Shelf::Owned, series[static_cast<std::size_t>(count - 1)]);
    return {count, count, wallet.Boxes(Shelf::Owned)};
}

game::RTClearAchievementResult ClearAchievement(Call& call, const game::RTClearAchievementRequest& request) {
    const Rules::Reward& reward = RuleFor(call.rules.achievementRewards, request.achievementId);
    const int newClaims = call.database.Execute("INSERT OR IGNORE INTO claims (player, achievement) VALUES (?, ?)",
                                                call.player, request.achievementId);
    Require(newClaims > 0, RTErrorCode::SameAchievementId);

    Wallet wallet(call.database, call.player);
    wallet.AddDiamonds(reward.diamonds);
    wallet.Put(Shelf::Owned, reward.boxes);
    return {wallet.Diamonds(), wallet.Boxes(Shelf::Owned)};
}

game::RTBuyChestBoxResult BuyChestBox(Call& call, const game::RTBuyChestBoxRequest& request) {
    const auto& price = RuleFor(call.rules.boxPrices, request.boxId);
    Wallet wallet(call.database, call.player);
    Require(wallet.HasRoom(Shelf::Bought));
    if (!wallet.Take(Shelf::Owned, request.boxId)) {
        Require(price.has_value());
        wallet.Pay(*price);
    }
    wallet.Put(Shelf::Bought, request.boxId);
    return {wallet.Diamonds(), wallet.Boxes(Shelf::Owned), wallet.Boxes(Shelf::Bought)};
}

game::RTBuyChestBoxCancelResult CancelChestBox(Call& call, const game::RTBuyChestBoxCancelRequest& request) {
    Wallet wallet(call.database, call.player);
    Require(wallet.HasRoom(Shelf::Owned));
    Require(wallet.Take(Shelf::Bought, request.boxId), RTErrorCode::NoMoney);
    wallet.Put(Shelf::Owned, request.boxId);
    return {wallet.Boxes(Shelf::Owned), wallet.Boxes(Shelf::Bought)};
}

game::RTBuyChestBoxUseResult UseChestBoxes(Call& call) {
    Wallet wallet(call.database, call.player);
    std::vector<int> used = wallet.Boxes(Shelf::Bought);
    wallet.Take(Shelf::Bought, used);
    return {std::move(used)};
}

game::RTDonationResult Donate(Call& call, const game::RTDonationReqeust& request) {
    std::int64_t total = 0;
    for (const int id : request.items) total += RuleFor(call.rules.itemDonations, id);
    for (const int id : request.equipItems) total += RuleFor(call.rules.equipmentDonations, id);
    Require(total <= std::numeric_limits<int>::max());
    Wallet(call.database, call.player).AddDiamonds(total);
    return {static_cast<int>(total)};
}

game::RTOfflineHistoryResult ReplayOfflineHistory(Call& call, const game::RTOfflineHistoryReqeust& request) {
    Wallet wallet(call.database, call.player);
    if (RememberIfNew(call, request)) {
        wallet.AddDiamonds(request.diamondHistory);
        Replay(call, Shelf::Owned, request.addChestBoxes, request.removeChestBoxes);
        Replay(call, Shelf::Bought, request.addBuyChestBoxes, request.removeBuyChestBoxes);
    }
    return {wallet.Diamonds(), wallet.Boxes(Shelf::Owned), wallet.Boxes(Shelf::Bought)};
}

void ContinueRun(Call& call) {
    Wallet(call.database, call.player).Pay(call.rules.continuePrice);
}

game::RTGoddessGiftResult RollGoddessGift(Call& call) {
    std::mt19937_64 random(static_cast<std::uint64_t>(call.now + call.player));
    game::RTGoddessGiftResult gift;
    for (const auto& [job, gear] : call.rules.giftsByJob) gift.itemIds.push_back(gear[random() % gear.size()]);
    return gift;
}

}  // namespace localserver
