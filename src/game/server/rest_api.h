#pragma once

#include <functional>
#include <optional>
#include <string>

#include "game/core/engine.h"
#include "game/core/mono_singleton.h"
#include "game/server/rt_records.h"

namespace game {

class AssetDataSystem;

using OnCode = std::function<void(RTErrorCode)>;
/// The record is there exactly when the code is `None`.
template <class Record>
using OnRecord = std::function<void(RTErrorCode, const std::optional<Record>&)>;

/// The client of the game server. Every route has a routine to wait for, and a method that starts that routine here and
/// returns at once; a callback given to such a method may outlive its caller, so wrap it with `Owned`.
/// A request calls back exactly once, unless it ends in a fatal error: then an alert offers to quit, and it never does.
class RestAPI : public MonoSingleton<RestAPI> {
public:
    /// Without an asset, the game data manager's is held and the gzip switch and the mode stay as they are.
    void Init(Ref<AssetDataSystem> assetDataSystem = nullptr);
    /// The setting `gameServerAddress`, when there is one, takes the place of the asset's address.
    std::string GetServerUrl(std::string_view route) const;
    bool IsUserLogined() const { return LoginUserTokenData.has_value(); }

    /// On success `onResult` receives the reply's `responseData`, if it has any, as JSON text. An act that pays or
    /// spends is named by its id; its request, and a sign-in, is sent again while its answer is lost, and
    /// `ServerError` then means that the server may have acted unheard.
    Routine Call(std::string route, std::optional<std::string> requestDataJson, bool isUseToken,
                 OnRecord<std::string> onResult, std::function<void(float)> onProgress = {}, std::string actId = {});
    /// Ends at once, unless the code is fatal: then it opens the alert and never ends.
    Routine CheckTokenErrorRoutine(RTErrorCode errorCode);

    void CheckServer(OnRecord<RTCheckServerResultData> onResult = {});
    Routine CheckServerRoutine(OnRecord<RTCheckServerResultData> onResult = {});
    void UserRegister(RTUserRegisterRequestData request, OnRecord<RTUserRegisterResultData> onResult = {});
    Routine UserRegisterRoutine(RTUserRegisterRequestData request, OnRecord<RTUserRegisterResultData> onResult = {});
    void UserLogin(RTUserLoginRequestData request, OnRecord<RTUserLoginResultData> onResult = {});
    Routine UserLoginRoutine(RTUserLoginRequestData request, OnRecord<RTUserLoginResultData> onResult = {});
    void UserCheckAccount(RTUserCheckRequestData request, OnRecord<RTUserCheckResultData> onResult = {});
    Routine UserCheckAccountRoutine(RTUserCheckRequestData request, OnRecord<RTUserCheckResultData> onResult = {});
    void CheckToken(OnCode onResult = {});
    Routine CheckTokenRoutine(OnCode onResult = {});
    void SetSocialAccount(RTSetSocialAccountRequestData request, OnRecord<RTSetSocialAccountResultData> onResult = {});
    Routine SetSocialAccountRoutine(RTSetSocialAccountRequestData request,
                                    OnRecord<RTSetSocialAccountResultData> onResult = {});
    void SaveUserData(RTSaveUserDataRequest request, OnCode onResult = {});
    Routine SaveUserDataRoutine(RTSaveUserDataRequest request, OnCode onResult = {});
    void LoadUserData(OnRecord<RTLoadUserDataResult> onResult = {});
    Routine LoadUserDataRoutine(OnRecord<RTLoadUserDataResult> onResult = {});
    void SetNickname(RTSetNicknameRequest request, OnCode onResult = {});
    Routine SetNicknameRoutine(RTSetNicknameRequest request, OnCode onResult = {});
    void AddScore(RTRankRequest request, OnRecord<RTRankResult> onResult = {});
    Routine AddScoreRoutine(RTRankRequest request, OnRecord<RTRankResult> onResult = {});
    void GetTopRanks(RTTopRankRequest request, OnRecord<RTTopRankResult> onResult = {});
    Routine GetTopRanksRoutine(RTTopRankRequest request, OnRecord<RTTopRankResult> onResult = {});
    void CheckSeason(OnRecord<RTCheckSeasonResult> onResult = {});
    Routine CheckSeasonRoutine(OnRecord<RTCheckSeasonResult> onResult = {});
    void DailyLoginReward(OnRecord<RTDailyLoginRewardResult> onResult = {});
    Routine DailyLoginRewardRoutine(OnRecord<RTDailyLoginRewardResult> onResult = {});
    void ClearAchievement(RTClearAchievementRequest request, OnRecord<RTClearAchievementResult> onResult = {});
    Routine ClearAchievementRoutine(RTClearAchievementRequest request,
                                    OnRecord<RTClearAchievementResult> onResult = {});
    void BuyChestBox(RTBuyChestBoxRequest request, OnRecord<RTBuyChestBoxResult> onResult = {});
    Routine BuyChestBoxRoutine(RTBuyChestBoxRequest request, OnRecord<RTBuyChestBoxResult> onResult = {});
    void BuyChestBoxCancel(RTBuyChestBoxCancelRequest request, OnRecord<RTBuyChestBoxCancelResult> onResult = {});
    Routine BuyChestBoxCancelRoutine(RTBuyChestBoxCancelRequest request,
                                     OnRecord<RTBuyChestBoxCancelResult> onResult = {});
    void BuyChestBoxUse(OnRecord<RTBuyChestBoxUseResult> onResult = {});
    Routine BuyChestBoxUseRoutine(OnRecord<RTBuyChestBoxUseResult> onResult = {});
    void Donation(RTDonationReqeust request, OnRecord<RTDonationResult> onResult = {});
    Routine DonationRoutine(RTDonationReqeust request, OnRecord<RTDonationResult> onResult = {});
    void OfflineHistory(RTOfflineHistoryReqeust request, OnRecord<RTOfflineHistoryResult> onResult = {});
    Routine OfflineHistoryRoutine(RTOfflineHistoryReqeust request, OnRecord<RTOfflineHistoryResult> onResult = {});
    void ContinuePlay(OnCode onResult = {});
    Routine ContinuePlayRoutine(OnCode onResult = {});
    void GetGoddessGift(OnRecord<RTGoddessGiftResult> onResult = {});
    Routine GetGoddessGiftRoutine(OnRecord<RTGoddessGiftResult> onResult = {});
    void SetTestbot(OnCode onResult = {});
    Routine SetTestbotRoutine(OnCode onResult = {});

    /// The server check succeeded and no fatal error has happened since.
    bool IsConnected = false;
    std::optional<RTUserLoginTokenData> LoginUserTokenData;
    /// Replaced by every successful registration or login; callers keep its members up to date.
    std::optional<ServerDataPlayer> ServerUserData;
    /// The account of the last successful registration or login.
    std::optional<ServerDataAccount> SignedInAccount;
    RTPlatform Platform{};
    RTServerMode ServerMode{};
    bool isUseGzip = true;

private:
    void OnStart() override;
    void OnPause(bool paused) override;
    Routine ResumeRoutine();

    Ref<AssetDataSystem> assetDataSystem_;
};

}  // namespace game
