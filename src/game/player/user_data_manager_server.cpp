#include <algorithm>

#include "game/core/system_manager.h"
#include "game/gamedata/game_data_manager.h"
#include "game/player/user_data_manager.h"
#include "game/server/reply_reader.h"
#include "game/server/rest_api.h"
#include "game/ui/ui_popup_alert_box.h"

namespace game {
namespace {

template <class Record>
using Reply = Completion<std::pair<RTErrorCode, std::optional<Record>>>;

/// An earlier version ended between asking for diamonds and hearing back, and left its claim open: the server's
/// balance tells whether it paid. No act opens such a claim now.
void SettleClaim(UserDataPlayer& player, int serverBalance) {
    const UserDataClaim claim = std::exchange(player.openClaim, {});
    if (serverBalance == claim.balanceBefore) player.offlineHistory.diamondHistory += claim.amount;
}

}  // namespace

void UserDataManager::Save(bool showNoticePopup, bool forceToServer, std::function<void()> onComplete,
                           std::function<void()> onServerFailed, std::function<void()> onLocalFailed) {
    if (!SaveLocalData()) {
        if (onLocalFailed) return onLocalFailed();
        // The server's copy would carry this save's time over the disk's older bytes.
        if (!isRefusalTold_) TellOfRefusedSave();
        if (onComplete) onComplete();
        return;
    }
    if (forceToServer && !isHandedOver_ && RestAPI::Instance().IsConnected) {
        StartRoutine(ServerSaveRoutine(showNoticePopup, std::move(onComplete), std::move(onServerFailed)));
    } else if (onComplete) {
        onComplete();
    }
}

Routine UserDataManager::ServerSaveRoutine(bool showNoticePopup, std::function<void()> onComplete,
                                           std::function<void()> onServerFailed) {
    UIHistory::Get().DisableBack();
    if (showNoticePopup) UIPopupGameSave::Popup()->Open();

    Completion<RTErrorCode> tokenChecked;
    co_await RestAPI::Instance().CheckTokenRoutine(tokenChecked.Callback());
    RTErrorCode code = tokenChecked.Result();
    if (code == RTErrorCode::None) code = co_await UploadRoutine();

    UIHistory::Get().EnableBack();
    if (showNoticePopup) UIPopupGameSave::Popup()->Close();
    if (const auto& callback = code == RTErrorCode::None ? onComplete : onServerFailed) callback();
}

Task<RTErrorCode> UserDataManager::UploadRoutine() {
    const RTSaveUserDataRequest request{Player->lastSaveTicks, {SaveFileBytes()}};
    // Without a file there is nothing to send, and the server's copy is better than none.
    if (request.userdata.bytes.empty()) co_return RTErrorCode::ResponseError;

    Completion<RTErrorCode> uploaded;
    co_await RestAPI::Instance().SaveUserDataRoutine(request, uploaded.Callback());
    co_return uploaded.Result();
}

Routine UserDataManager::DataUpdateRoutine() {
    const auto& rest = RestAPI::Instance();
    if (!rest.IsConnected || !rest.ServerUserData) co_return;

    co_await SettlePendingActsRoutine();
    SettleClaim(*Player, rest.ServerUserData->diamondPoint);
    ApplyServerData();
    if (Player->lastSaveTicks == 0) CollectStartCards();

    const std::int64_t local = Player->lastSaveTicks;
    const std::int64_t server = rest.ServerUserData->savedTicks;
    if (local == server) co_return;
    std::optional<std::string> serverSave;
    bool isServerAhead = local < server;
    if (server > 0 && local > 0 && Player->saveCount > 0) {
        // Both copies may be counted: then the one that went further wins, whatever the clocks said when they were
        // made. A copy from before saves were counted, or one that went as far, goes by the clock.
        serverSave = co_await FetchServerSaveRoutine();
        const std::int64_t serverCount = serverSave ? SaveCountOf(*serverSave) : -1;
        // Nothing can be told of a copy that cannot be had or read, and the save on the device stands.
        if (serverCount < 0) co_return;
        if (serverCount > 0 && serverCount != Player->saveCount) isServerAhead = Player->saveCount < serverCount;
    }
    if (isServerAhead) {
        co_await CatchUpRoutine(std::move(serverSave));
    } else {
        co_await SendLocalDataToServerRoutine();
    }
}

Routine UserDataManager::CatchUpRoutine(std::optional<std::string> serverSave) {
    // The server's save wins, but what was done offline since is this device's alone to tell: a history that came
    // with the server's save was made on the device that uploaded it, which keeps it until the server has heard it.
    if (!Player->offlineHistory.IsEmpty()) co_await ReplayOfflineHistoryRoutine();
    // So are the acts under way: those in the server's save have been settled by the device that uploaded it, or wait
    // there for its word.
    const UserDataOfflineHistory untold = Player->offlineHistory;
    const std::vector<UserDataAct> unsettled = Player->pendingActs;
    if (!serverSave) serverSave = co_await FetchServerSaveRoutine();
    if (!serverSave || !TakeServerSave(*serverSave)) co_return;
    if (untold.IsEmpty() && Player->offlineHistory.IsEmpty() && unsettled.empty() && Player->pendingActs.empty()) {
        co_return;
    }
    Player->offlineHistory = untold;
    Player->pendingActs = unsettled;
    if (!SaveLocalData()) TellOfRefusedSave();
}

void UserDataManager::ApplyServerData() {
    const auto& server = RestAPI::Instance().ServerUserData.value();
    Player->nickname = server.nickname;
    UpdateDiamond(server.diamondPoint, /*isCallUpdate=*/false);
    UpdateHasChestBox(server.hasChestBoxes, /*isCallUpdate=*/true);
    UpdateBuyChestBox(server.buyChestBoxes);
    MarkPaidAchievements(server.claimedAchievementIds);
}

void UserDataManager::MarkPaidAchievements(const std::vector<int>& paidIds) {
    bool isChanged = false;
    for (const auto& achievement : Player->achievements) {
        if (achievement->isConfirm || std::ranges::find(paidIds, achievement->id) == paidIds.end()) continue;
        // Claimed elsewhere, or on a copy of this save that was lost: a claim from here would only be told so.
        achievement->isCompleted = achievement->isConfirm = true;
        isChanged = true;
    }
    if (isChanged && SystemManager::IsInstance()) SystemManager::Instance().onUpdateAchivevment.Raise();
}

// Until the first save that writes the player record, every start comes here: a card is collected once.
void UserDataManager::CollectStartCards() {
    auto& collection = Player->gameSystem.gettedCardIds;
    for (const int characterId : Player->partyCharacterIds) {
        for (const int cardId : GameDataManager::GetData().gameDataCharacter[characterId].startCards) {
            if (std::ranges::find(collection, cardId) == collection.end()) collection.push_back(cardId);
        }
    }
}

Routine UserDataManager::SendLocalDataToServerRoutine() {
    if (!Player->offlineHistory.IsEmpty()) co_await ReplayOfflineHistoryRoutine();
    co_await UploadRoutine();
}

Task<bool> UserDataManager::SettleOfflineClaimsRoutine() {
    auto& rest = RestAPI::Instance();
    auto& claims = Player->offlineHistory.claimedAchievementIds;
    while (!claims.empty()) {
        const int id = claims.front();
        const std::string actId = NewAct(routes::kClearAchievement, WriteJson(ToValue(RTClearAchievementRequest{id})));
        if (!SaveLocalData()) {
            DropAct(actId);
            TellOfRefusedSave();
            co_return false;
        }
        const auto [code, json] = co_await SendActRoutine(actId);
        if (const auto wallet = code == RTErrorCode::None ? ReadResult<RTClearAchievementResult>(json) : std::nullopt) {
            auto& server = rest.ServerUserData.value();
            server.diamondPoint = wallet->diamondPoint;
            server.hasChestBoxes = wallet->hasChestBoxes;
            SetDiamond(wallet->diamondPoint);
            UpdateHasChestBox(wallet->hasChestBoxes, /*isCallUpdate=*/true);
        }
        // Paid now, or paid before wherever it was claimed. A claim that the server cannot take at all stays paid by
        // the history, as it was before claims were told apart. Unheard, it is sent again at the next start.
        if (code == RTErrorCode::ServerError) co_return false;
        if (code == RTErrorCode::None || code == RTErrorCode::SameAchievementId) {
            TakeOutAchievementReward(id);
        } else if (code != RTErrorCode::ResponseError) {
            co_return false;
        }
        claims.erase(claims.begin());
        if (!SaveLocalData()) TellOfRefusedSave();
    }
    co_return true;
}

Routine UserDataManager::ReplayOfflineHistoryRoutine() {
    auto& rest = RestAPI::Instance();
    // A history told by a former start and unheard has been sent again by now; what is left is new.
    if (IsActPending(routes::kOfflineHistory.path) || !co_await SettleOfflineClaimsRoutine()) co_return;
    const auto& history = Player->offlineHistory;
    if (history.IsEmpty()) {
        // Every reward in it was a claim, now settled.
        if (!SaveLocalData()) TellOfRefusedSave();
        co_return;
    }
    const RTOfflineHistoryReqeust request{.diamondHistory = history.diamondHistory,
                                          .addChestBoxes = history.addChestBoxHistory,
                                          .removeChestBoxes = history.removeChestBoxHistory,
                                          .addBuyChestBoxes = history.addBuyChestBoxHistory,
                                          .removeBuyChestBoxes = history.removeBuyChestBoxHistory};
    const std::optional<std::string> told = WriteJson(ToValue(request));
    const std::string actId = NewAct(routes::kOfflineHistory, told);
    // A history that the disk would not keep as told could be told twice.
    if (!SaveLocalData()) {
        DropAct(actId);
        co_return TellOfRefusedSave();
    }
    const auto [code, json] = co_await SendActRoutine(actId);
    const auto wallet = code == RTErrorCode::None ? ReadResult<RTOfflineHistoryResult>(json) : std::nullopt;
    if (wallet) {
        auto& server = rest.ServerUserData.value();
        server.diamondPoint = wallet->diamondPoint;
        server.hasChestBoxes = wallet->hasChestBoxes;
        server.buyChestBoxes = wallet->buyChestBoxes;
        SetDiamond(wallet->diamondPoint);
        UpdateHasChestBox(wallet->hasChestBoxes, /*isCallUpdate=*/true);
        UpdateBuyChestBox(wallet->buyChestBoxes);
    }
    if (code == RTErrorCode::None) TakeOutToldHistory(told);
    // Heard or not, the act and the history leave the disk together: unheard, both stay for the next start.
    if (code != RTErrorCode::ServerError && !SaveLocalData()) TellOfRefusedSave();
}

Routine UserDataManager::LoadServerDataToLocalDataRoutine() {
    if (const auto serverSave = co_await FetchServerSaveRoutine()) std::ignore = TakeServerSave(*serverSave);
}

Task<std::optional<std::string>> UserDataManager::FetchServerSaveRoutine() {
    Reply<RTLoadUserDataResult> loaded;
    co_await RestAPI::Instance().LoadUserDataRoutine(loaded.Callback());
    const auto& save = loaded.Result().second;
    if (!save || save->userdata.bytes.empty()) co_return std::nullopt;
    co_return save->userdata.bytes;
}

bool UserDataManager::TakeServerSave(const std::string& bytes) {
    if (!ReplaceSaveFile(bytes)) return false;
    LoadData();
    // The save's own diamonds and boxes are as old as the save.
    ApplyServerData();
    return true;
}

}  // namespace game
