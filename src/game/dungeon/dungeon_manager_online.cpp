#include "engine/services/platform_services.h"
#include "game/battle/battle_spot.h"
#include "game/battle/formula_system.h"
#include "game/battle/hud/ui_panel_battle.h"
#include "game/dungeon/dungeon_manager.h"
#include "game/dungeon/panels/ui_navigation.h"
#include "game/dungeon/shorthands.h"
#include "game/screens/gifts/ui_popup_confirm_goddess_gift.h"
#include "game/screens/gifts/ui_popup_daily_login.h"
#include "game/screens/ranking/ui_popup_confirm_season_reward.h"
#include "game/server/ad_manager.h"
#include "game/server/reply_reader.h"
#include "game/server/rest_api.h"

namespace game {
namespace {

constexpr int kRunsBeforeReview = 4;
constexpr int kLastUnrankedFloor = 2;
constexpr int kLastGiftFloor = 4;
constexpr int kGiftOdds = 10;

/// The word on an act that takes no request, and its record when it is a success. Unheard, the act waits in the save
/// for the next start, which sends it again; one that the disk would not keep is not sent.
template <class Record>
Task<std::pair<RTErrorCode, std::optional<Record>>> FetchAct(ServerRoute route) {
    UserDataManager& user = UserDataManager::Instance();
    const std::string id = user.NewAct(route, std::nullopt);
    if (!user.SaveActs()) {
        user.DropAct(id);
        co_return std::pair{RTErrorCode::DeviceRefused, std::optional<Record>()};
    }
    const auto [code, json] = co_await user.SendActRoutine(id);
    co_return std::pair{code, code == RTErrorCode::None ? ReadResult<Record>(json) : std::nullopt};
}

/// The rewards are booked whatever happens, but shown only while `isShown` holds.
Routine ShowSeasonResults(RTCheckSeasonResult result, std::function<bool()> isShown) {
    for (const RTCheckSeasonResult::SeasonData& season : result.seasonDatas) {
        if (!season.rewardIds) {
            UserDataManager::Instance().SetMyRank(season.rank);
            continue;
        }
        ChestBoxList& owned = RestAPI::Instance().ServerUserData->hasChestBoxes;
        if (!owned) owned.emplace();
        owned->insert(owned->end(), season.rewardIds->begin(), season.rewardIds->end());
        // The day may have no login reward to bring the server's list along.
        for (const int id : *season.rewardIds) UserDataManager::Instance().AddHasChestBox(id, /*isCallUpdate=*/true);
        if (!isShown()) continue;
        const Completion closed;
        UIPopupConfirmSeasonReward::Popup()->Open(season, closed.Callback());
        co_await closed;
    }
}

}  // namespace

Routine DungeonManager::DailyLoginRewardRoutine(float waitTime) {
    RestAPI& server = RestAPI::Instance();
    if (state() == State::Popup || !Tutorials().Check(TutorialCode::CheckFirstDungeon) || !server.IsConnected)
        co_return;

    // The answers may come after the room that asked has been left; what they grant is kept all the same.
    const auto isInTheRoom = [this, room = roomsLeft_] { return roomsLeft_ == room; };
    const auto seasons = (co_await FetchAct<RTCheckSeasonResult>(routes::kCheckSeason)).second;
    if (!seasons) co_return;
    co_await ShowSeasonResults(*seasons, isInTheRoom);

    const auto login = (co_await FetchAct<RTDailyLoginRewardResult>(routes::kDailyLogin)).second;
    if (!login || login->newLoginCount <= 0) co_return;
    server.ServerUserData->dailyLoginCount = login->dailyLoginCount;
    server.ServerUserData->hasChestBoxes = login->hasChestBoxes;
    co_await WaitSeconds(waitTime);

    UserDataManager::Instance().UpdateHasChestBox(login->hasChestBoxes, /*isCallUpdate=*/true);
    if (!isInTheRoom()) co_return;
    const Completion closed;
    UIPopupDailyLogin::Popup()->Open(login->newLoginCount, closed.Callback());
    co_await closed;
}

Routine DungeonManager::UseBoughtChestBoxesRoutine() {
    if (RestAPI::Instance().IsConnected) {
        // Should the game end before the word, the next start gives this run the boxes that the server gave out. A
        // run that the disk did not take could not be given them, so the server keeps them for a later one.
        UserDataManager& user = UserDataManager::Instance();
        if (!user.Player->buyChestBoxes.empty() && !user.SaveLocalData()) co_return user.TellOfRefusedSave();
        const auto [code, used] = co_await FetchAct<RTBuyChestBoxUseResult>(routes::kUseChestBoxes);
        if (code == RTErrorCode::DeviceRefused) co_return user.TellOfRefusedSave();
        if (used) co_return BuyChestBoxProcess(used->buyChestBoxes);
        // Unheard, the run opens with the boxes that the device holds for it, as the server gives them out when it
        // hears the act, now or at the next start.
        if (code == RTErrorCode::ServerError) co_return BuyChestBoxProcess(user.Player->buyChestBoxes);
        // Refused, they stay for a later run; the act leaves the disk.
        if (!user.SaveLocalData()) user.TellOfRefusedSave();
        co_return;
    }
    UserDataPlayer& player = *UserDataManager::Instance().Player;
    for (const int id : player.buyChestBoxes) player.offlineHistory.removeBuyChestBoxHistory.push_back(id);
    BuyChestBoxProcess(player.buyChestBoxes);
}

void DungeonManager::BuyChestBoxProcess(std::vector<int> buyChestBoxes) {
    UserDataManager::Instance().Player->buyChestBoxes.clear();
    if (buyChestBoxes.empty()) return;
    Weather().ChangeWeather(WeatherManager::kClearPreset);
    CurrentRun().AddChestSpotAtFirst(buyChestBoxes);
    // The boxes now exist only in this run.
    SaveLocally();
}

Routine DungeonManager::ReviewRoutine() {
    const int runs = UserDataManager::Instance().Player->gameSystem.totalDungeonEnteredCount;
    const bool wasAsked = Tutorials().Check(TutorialCode::CheckFirstReviewRequest);
    if (!RestAPI::Instance().IsConnected || wasAsked || runs <= kRunsBeforeReview) co_return;

    Tutorials().SetCode(TutorialCode::CheckFirstReviewRequest);
    ReviewService& review = *App().Service<PlatformServices>().review;
    const auto request = review.RequestReview();
    co_await request.Arrival();
    if (request.Get()) review.LaunchReview(*request.Get());
}

void DungeonManager::SendRank() {
    const bool isRanked =
        CurrentRun().dungeonLevel > kLastUnrankedFloor && Tutorials().Check(TutorialCode::CheckFirstDungeon);
    if (!isRanked || !RestAPI::Instance().IsConnected) return;

    panelBattle->navigation->PlayingRankRequest();
    AddRank([this, run = UserDataManager::Instance().Dungeon](const RTRankResult& result) {
        if (UserDataManager::Instance().Dungeon == run) panelBattle->navigation->PlayingRankUpdate(result);
    });
}

void DungeonManager::AddRank(std::function<void(const RTRankResult&)> onComplete) {
    const RTRankRequest request{
        .newScore = FormulaSystem::CalcScore(CurrentRun().dungeonLevel, CurrentRun().playTimeInternalHour),
        .languageCode = LanguageName(GameDataManager::Instance().GetLanguage())};
    const auto onAnswer = [onComplete](RTErrorCode, const std::optional<RTRankResult>& result) {
        if (!result) return;
        UserDataManager& user = UserDataManager::Instance();
        if (user.myRank == 0 || result->rank < user.myRank) user.SetMyRank(result->rank);
        onComplete(*result);
    };
    RestAPI::Instance().AddScore(request, Owned(this, onAnswer));
}

Routine DungeonManager::ShowGoddessGiftRoutine() {
    if (CurrentRun().shownRewardAD || !ADManager::Instance().IsReadyRewardAd()) co_return;
    const bool isEarlyFloor = CurrentRun().dungeonLevel <= kLastGiftFloor;
    if (isEarlyFloor && App().GetRandom().Range(0, kGiftOdds) != 0) co_return;
    CurrentRun().shownRewardAD = true;
    if (!isEarlyFloor) co_return;

    const Completion closed;
    UIPopupConfirmGoddessGift::Popup()->Open(closed.Callback());
    co_await closed;
}

}  // namespace game
