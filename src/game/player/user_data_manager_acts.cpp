#include <algorithm>
#include <cstdint>
#include <random>

#include <fmt/format.h>

#include "engine/services/device.h"
#include "game/gamedata/game_data_manager.h"
#include "game/player/user_data_manager.h"
#include "game/server/reply_reader.h"
#include "game/server/rest_api.h"

namespace game {
namespace {

using Word = std::pair<RTErrorCode, std::optional<std::string>>;

/// Enough of the device's id to tell two devices of one account apart.
constexpr std::size_t kDeviceIdShare = 12;

/// Takes one of each of `told` out of `list`, as they were put in.
void TakeOut(std::vector<int>& list, const std::vector<int>& told) {
    for (const int id : told) {
        if (const auto found = std::ranges::find(list, id); found != list.end()) list.erase(found);
    }
}

/// What was told leaves the history; what was added to it since stays for the next telling.
void TakeOutTold(UserDataOfflineHistory& history, const RTOfflineHistoryReqeust& told) {
    history.diamondHistory -= told.diamondHistory;
    TakeOut(history.addChestBoxHistory, told.addChestBoxes);
    TakeOut(history.removeChestBoxHistory, told.removeChestBoxes);
    TakeOut(history.addBuyChestBoxHistory, told.addBuyChestBoxes);
    TakeOut(history.removeBuyChestBoxHistory, told.removeBuyChestBoxes);
}

template <class Record>
std::optional<Record> RequestOf(const UserDataAct& act) {
    return ReadResult<Record>(act.requestData);
}

}  // namespace

std::string UserDataManager::NewAct(ServerRoute route, std::optional<std::string> requestData, UserDataAct details) {
    // The id is kept with the act, so a resend after a kill carries it. Nothing of this process may make it: a start
    // after a kill counts and seeds as the killed one did, and its clock may stand where that one's stood, so an id
    // drawn so would name an act of the last start and be answered from its receipt, undone. The draw tells apart the
    // acts of one moment; the device and the time, those of two devices that began as copies of one folder.
    const std::string device = App().Service<engine::Device>().UniqueId().substr(0, kDeviceIdShare);
    std::random_device entropy;
    const std::uint64_t drawn = (std::uint64_t{entropy()} << 32U) | entropy();
    details.id = fmt::format("{}-{}-{:016x}", device, Time::UtcNow(), drawn);
    details.route = route.path;
    details.requestData = std::move(requestData);
    Player->pendingActs.push_back(std::move(details));
    return Player->pendingActs.back().id;
}

void UserDataManager::DropAct(const std::string& id) {
    std::erase_if(Player->pendingActs, [&id](const UserDataAct& act) { return act.id == id; });
}

bool UserDataManager::IsActPending(std::string_view route) const {
    return std::ranges::any_of(Player->pendingActs, [route](const UserDataAct& act) { return act.route == route; });
}

Task<Word> UserDataManager::SendActRoutine(std::string id) {
    const auto act = std::ranges::find(Player->pendingActs, id, &UserDataAct::id);
    if (act == Player->pendingActs.end()) co_return Word{RTErrorCode::ServerError, std::nullopt};
    const std::string route = act->route;
    const std::optional<std::string> requestData = act->requestData;

    const Completion<Word> answered;
    co_await RestAPI::Instance().Call(route, requestData, /*isUseToken=*/true, answered.Callback(), {}, id);
    Word word = answered.Result();
    // Nothing was sent without a token: the act waits for a start that signs in.
    if (word.first == RTErrorCode::NotToken) word.first = RTErrorCode::ServerError;
    if (word.first != RTErrorCode::ServerError) DropAct(id);
    co_return word;
}

void UserDataManager::Act(ServerRoute route, std::optional<std::string> requestData, OnActWord onWord) {
    StartRoutine(ActRoutine(route, std::move(requestData), std::move(onWord)));
}

Routine UserDataManager::ActRoutine(ServerRoute route, std::optional<std::string> requestData, OnActWord onWord) {
    const std::string id = NewAct(route, std::move(requestData));
    if (!SaveActs()) {
        DropAct(id);
        onWord(RTErrorCode::DeviceRefused, std::nullopt);
        co_return;
    }
    const auto [code, json] = co_await SendActRoutine(id);
    onWord(code, json);
    // The act leaves the disk together with what its word did, so that a kill in between finds neither twice nor
    // one without the other; while a flow holds the run back, the act stays until the save that ends the hold.
    if (code != RTErrorCode::ServerError && !SaveLocalData() && !isRefusalTold_) TellOfRefusedSave();
}

Routine UserDataManager::SettlePendingActsRoutine() {
    auto& rest = RestAPI::Instance();
    if (Player->pendingActs.empty() || !rest.IsUserLogined()) co_return;

    bool isAnyHeard = false;
    std::vector<std::string> ids;
    for (const UserDataAct& act : Player->pendingActs) ids.push_back(act.id);
    for (const std::string& id : ids) {
        const auto found = std::ranges::find(Player->pendingActs, id, &UserDataAct::id);
        if (found == Player->pendingActs.end()) continue;
        const UserDataAct act = *found;
        const auto [code, json] = co_await SendActRoutine(id);
        // Still unheard: this and the later ones wait for the next start.
        if (code == RTErrorCode::ServerError) break;
        SettleAtStart(act, code, json);
        isAnyHeard = true;
    }
    if (!isAnyHeard) co_return;

    // The server's record came with the sign-in, before the acts that it carried out only now.
    if (rest.SignedInAccount) {
        const Completion<std::pair<RTErrorCode, std::optional<RTUserCheckResultData>>> checked;
        co_await rest.UserCheckAccountRoutine({*rest.SignedInAccount}, checked.Callback());
        if (const auto& now = checked.Result().second; now && rest.ServerUserData) {
            rest.ServerUserData->diamondPoint = now->playerData.diamondPoint;
            rest.ServerUserData->hasChestBoxes = now->playerData.hasChestBoxes;
            rest.ServerUserData->buyChestBoxes = now->playerData.buyChestBoxes;
        }
    }
    // The acts leave the disk with what they paid, so that a kill before the next save finds neither twice.
    if (rest.ServerUserData) ApplyServerData();
    if (!SaveLocalData()) TellOfRefusedSave();
}

void UserDataManager::SettleAtStart(const UserDataAct& act, RTErrorCode code, const std::optional<std::string>& json) {
    const bool isDone = code == RTErrorCode::None;
    if (act.route == routes::kDonation.path) {
        // Refused, a gift at the merchant goes back into the bag it was taken from.
        if (isDone || !Dungeon) return;
        for (const UserDataItem& item : act.givenItems) Dungeon->AddItem(item.id, item.count);
        for (const UserDataEquipItem& piece : act.givenEquipItems) {
            Dungeon->equipItems.push_back(std::make_shared<UserDataEquipItem>(piece));
        }
        isRunChangedByAWord_ = true;
    } else if (act.route == routes::kClearAchievement.path) {
        const auto claim = RequestOf<RTClearAchievementRequest>(act);
        if (!claim) return;
        const bool isPaid = isDone || code == RTErrorCode::SameAchievementId;
        auto& offline = Player->offlineHistory.claimedAchievementIds;
        const auto claimedOffline = std::ranges::find(offline, claim->achievementId);
        if (claimedOffline != offline.end()) {
            // A claim made offline: paid now or before, its reward leaves the history; one that the server cannot
            // take at all stays paid by the history.
            if (isPaid) TakeOutAchievementReward(claim->achievementId);
            if (isPaid || code == RTErrorCode::ResponseError) offline.erase(claimedOffline);
        }
        for (const auto& achievement : Player->achievements) {
            if (isPaid && achievement->id == claim->achievementId) achievement->isConfirm = true;
        }
    } else if (act.route == routes::kUseChestBoxes.path) {
        // The boxes that the server gave out open the run that was starting, unless the run has them already: the
        // device lets go of its own list once they are in the run.
        const auto used = ReadResult<RTBuyChestBoxUseResult>(json);
        if (!isDone || !used || Player->buyChestBoxes.empty()) return;
        if (!Dungeon || Dungeon->dungeonState != DungeonState::EnteredDungen) {
            // No run on the disk took them: they go back to the shelf for the next one, through the history.
            std::ranges::copy(used->buyChestBoxes, std::back_inserter(Player->offlineHistory.addBuyChestBoxHistory));
            return;
        }
        Dungeon->AddChestSpotAtFirst(used->buyChestBoxes);
        Player->buyChestBoxes.clear();
        isRunChangedByAWord_ = true;
    } else if (act.route == routes::kOfflineHistory.path) {
        if (const auto told = RequestOf<RTOfflineHistoryReqeust>(act); isDone && told) {
            TakeOutTold(Player->offlineHistory, *told);
        }
    }
    // Whatever else an act did is in the server's record, which is asked again once the acts are settled.
}

void UserDataManager::TakeOutAchievementReward(int achievementId) {
    const auto& achievements = GameDataManager::GetData().gameDataAchievement;
    if (!achievements.Contains(achievementId)) return;
    UserDataOfflineHistory& history = Player->offlineHistory;
    const auto& reward = achievements[achievementId].reward;
    if (reward.kind == EnumDataSystemMoney::ChestBox) TakeOut(history.addChestBoxHistory, reward.value);
    history.diamondHistory -= DiamondPointsOf(reward);
}

void UserDataManager::TakeOutToldHistory(const std::optional<std::string>& requestData) {
    if (const auto told = ReadResult<RTOfflineHistoryReqeust>(requestData)) TakeOutTold(Player->offlineHistory, *told);
}

}  // namespace game
