/*
 * Turns typed requests into JSON, sends them through `RestAPI::Call` and reads the replies back
 * into records. The public methods come in pairs: one starts a routine and returns, the other
 * gives the routine to wait for. Every routine but the server check is a plain function that hands
 * over to `Exchange`, which has one form for a bare code and one for a record. With a record,
 * `TakeNote` updates the client's shared state before the caller's callback runs.
 */
#include "engine/data/json.h"
#include "game/gamedata/asset_data.h"
#include "game/server/reply_reader.h"
#include "game/server/rest_api.h"

namespace game {
namespace {

// The request becomes text during the call, because a routine that returns `Exchange` directly
// loses its parameters as soon as it returns.
template <class Request>
std::string JsonOf(const Request& request) {
    return WriteJson(ToValue(request));
}

// What the client itself takes from a successful reply, before its caller hears of it.
void TakeNote(RestAPI& /*api*/, const auto& /*result*/) {}
// Chosen over the template above because a plain function wins when both match exactly. A result
// type without its own overload, such as `RTUserCheckResultData`, changes nothing in the client
// even though it carries `playerData`.
void TakeNote(RestAPI& api, const RTCheckServerResultData& /*result*/) {
    // Any readable record counts, whatever its `state` says. `CheckTokenErrorRoutine` sets the
    // flag back to false, and `OnPause` starts no token check while it is false.
    api.IsConnected = true;
}
void TakeNote(RestAPI& api, const RTUserRegisterResultData& result) {
    api.ServerUserData = result.playerData;
}
void TakeNote(RestAPI& api, const RTUserLoginResultData& result) {
    api.ServerUserData = result.playerData;
}

/// A sign-in that succeeds names its account, which the game may ask the server about again.
template <class Record>
OnRecord<Record> Remembering(RestAPI& api, ServerDataAccount account, OnRecord<Record> onResult) {
    // The account is stored before the caller's callback runs, and even when that callback is
    // empty. A failed sign-in brings no result and leaves the earlier account in place. `api` is
    // held by reference, so it must outlive the request.
    return [&api, account = std::move(account), onResult](RTErrorCode code, const std::optional<Record>& result) {
        if (result) api.SignedInAccount = account;
        if (onResult) onResult(code, result);
    };
}

// For replies whose code says it all: the JSON is ignored, so `None` without `responseData` still
// counts as success. Neither form of `Exchange` passes an act id, so `Call` applies its
// lost-answer rule to registration and login alone, and the other routes give up at once on status
// 0.
Routine Exchange(RestAPI& api, ServerRoute route, std::optional<std::string> request, OnCode onResult) {
    return api.Call(std::string(route.path), std::move(request), route.needsToken,
                    [onResult](RTErrorCode code, const std::optional<std::string>& /*json*/) {
                        if (onResult) onResult(code);
                    });
}

// `Record` is deduced from the type of `onResult`, so pass a declared `OnRecord`; a bare lambda
// does not fit this form.
template <class Record>
Routine Exchange(RestAPI& api, ServerRoute route, std::optional<std::string> request, OnRecord<Record> onResult) {
    // May run long after this function has returned, so `route` and `onResult` are copied in.
    const auto onReply = [&api, route, onResult](RTErrorCode code, const std::optional<std::string>& json) {
        const auto record = code == RTErrorCode::None ? ReadResult<Record>(json) : std::nullopt;
        if (record) {
            TakeNote(api, *record);
        } else if (code == RTErrorCode::None) {
            LogWarning("the reply to " + std::string(route.path) + " lacks its record");
            // Keeps the promise that a record is there exactly when the code is `None`. `Call` has
            // already let the `None` through, so this `ServerError` opens no alert, and any token
            // in the reply has been stored.
            code = RTErrorCode::ServerError;
        }
        if (onResult) onResult(code, record);
    };
    return api.Call(std::string(route.path), std::move(request), route.needsToken, onReply);
}

}  // namespace

void RestAPI::CheckServer(OnRecord<RTCheckServerResultData> onResult) {
    StartRoutine(CheckServerRoutine(std::move(onResult)));
}

// Itself a coroutine, since it may end without a request; hence `co_await` where the other
// routines return `Exchange`.
Routine RestAPI::CheckServerRoutine(OnRecord<RTCheckServerResultData> onResult) {
    if (!assetDataSystem_) {
        // Without the asset there is no client version to send. `Call` never reports `Init`, so
        // this code sets the case apart from a failed request.
        if (onResult) onResult(RTErrorCode::Init, std::nullopt);
        co_return;
    }
    const char* mode = ServerMode == RTServerMode::Devolopment ? "dev" : "live";
    const RTCheckServerRequestData request{Platform, mode, assetDataSystem_->clientVersion};
    co_await Exchange(*this, routes::kCheckServer, JsonOf(request), std::move(onResult));
}

void RestAPI::UserRegister(RTUserRegisterRequestData request, OnRecord<RTUserRegisterResultData> onResult) {
    StartRoutine(UserRegisterRoutine(std::move(request), std::move(onResult)));
}

Routine RestAPI::UserRegisterRoutine(RTUserRegisterRequestData request, OnRecord<RTUserRegisterResultData> onResult) {
    // Both arguments read `request` and neither may move from it, because C++ does not fix the
    // order in which arguments are evaluated.
    return Exchange(*this, routes::kRegister, JsonOf(request),
                    Remembering(*this, request.account, std::move(onResult)));
}

void RestAPI::UserLogin(RTUserLoginRequestData request, OnRecord<RTUserLoginResultData> onResult) {
    StartRoutine(UserLoginRoutine(std::move(request), std::move(onResult)));
}

Routine RestAPI::UserLoginRoutine(RTUserLoginRequestData request, OnRecord<RTUserLoginResultData> onResult) {
    return Exchange(*this, routes::kLogin, JsonOf(request), Remembering(*this, request.account, std::move(onResult)));
}

void RestAPI::UserCheckAccount(RTUserCheckRequestData request, OnRecord<RTUserCheckResultData> onResult) {
    StartRoutine(UserCheckAccountRoutine(std::move(request), std::move(onResult)));
}

Routine RestAPI::UserCheckAccountRoutine(RTUserCheckRequestData request, OnRecord<RTUserCheckResultData> onResult) {
    return Exchange(*this, routes::kCheckAccount, JsonOf(request), std::move(onResult));
}

void RestAPI::CheckToken(OnCode onResult) {
    StartRoutine(CheckTokenRoutine(std::move(onResult)));
}

Routine RestAPI::CheckTokenRoutine(OnCode onResult) {
    // If the answer is `TokenOtherLogined`, `Call` opens the alert and waits forever, so
    // `onResult` is not called and `ResumeRoutine` goes no further.
    return Exchange(*this, routes::kCheckToken, std::nullopt, std::move(onResult));
}

void RestAPI::SetSocialAccount(RTSetSocialAccountRequestData request, OnRecord<RTSetSocialAccountResultData> onResult) {
    StartRoutine(SetSocialAccountRoutine(std::move(request), std::move(onResult)));
}

Routine RestAPI::SetSocialAccountRoutine(RTSetSocialAccountRequestData request,
                                         OnRecord<RTSetSocialAccountResultData> onResult) {
    return Exchange(*this, routes::kSetSocialAccount, JsonOf(request), std::move(onResult));
}

void RestAPI::SaveUserData(RTSaveUserDataRequest request, OnCode onResult) {
    StartRoutine(SaveUserDataRoutine(std::move(request), std::move(onResult)));
}

Routine RestAPI::SaveUserDataRoutine(RTSaveUserDataRequest request, OnCode onResult) {
    return Exchange(*this, routes::kSave, JsonOf(request), std::move(onResult));
}

void RestAPI::LoadUserData(OnRecord<RTLoadUserDataResult> onResult) {
    StartRoutine(LoadUserDataRoutine(std::move(onResult)));
}

Routine RestAPI::LoadUserDataRoutine(OnRecord<RTLoadUserDataResult> onResult) {
    return Exchange(*this, routes::kLoad, std::nullopt, std::move(onResult));
}

void RestAPI::SetNickname(RTSetNicknameRequest request, OnCode onResult) {
    StartRoutine(SetNicknameRoutine(std::move(request), std::move(onResult)));
}

Routine RestAPI::SetNicknameRoutine(RTSetNicknameRequest request, OnCode onResult) {
    return Exchange(*this, routes::kSetNickname, JsonOf(request), std::move(onResult));
}

void RestAPI::AddScore(RTRankRequest request, OnRecord<RTRankResult> onResult) {
    StartRoutine(AddScoreRoutine(std::move(request), std::move(onResult)));
}

Routine RestAPI::AddScoreRoutine(RTRankRequest request, OnRecord<RTRankResult> onResult) {
    return Exchange(*this, routes::kAddScore, JsonOf(request), std::move(onResult));
}

void RestAPI::GetTopRanks(RTTopRankRequest request, OnRecord<RTTopRankResult> onResult) {
    StartRoutine(GetTopRanksRoutine(std::move(request), std::move(onResult)));
}

Routine RestAPI::GetTopRanksRoutine(RTTopRankRequest request, OnRecord<RTTopRankResult> onResult) {
    return Exchange(*this, routes::kTopRanks, JsonOf(request), std::move(onResult));
}

void RestAPI::CheckSeason(OnRecord<RTCheckSeasonResult> onResult) {
    StartRoutine(CheckSeasonRoutine(std::move(onResult)));
}

Routine RestAPI::CheckSeasonRoutine(OnRecord<RTCheckSeasonResult> onResult) {
    return Exchange(*this, routes::kCheckSeason, std::nullopt, std::move(onResult));
}

void RestAPI::DailyLoginReward(OnRecord<RTDailyLoginRewardResult> onResult) {
    StartRoutine(DailyLoginRewardRoutine(std::move(onResult)));
}

Routine RestAPI::DailyLoginRewardRoutine(OnRecord<RTDailyLoginRewardResult> onResult) {
    // The result's counts and boxes are not copied into `ServerUserData`. A caller that does so
    // must skip a null `hasChestBoxes`, which does not mean that there are no boxes.
    return Exchange(*this, routes::kDailyLogin, std::nullopt, std::move(onResult));
}

void RestAPI::ClearAchievement(RTClearAchievementRequest request, OnRecord<RTClearAchievementResult> onResult) {
    StartRoutine(ClearAchievementRoutine(std::move(request), std::move(onResult)));
}

Routine RestAPI::ClearAchievementRoutine(RTClearAchievementRequest request,
                                         OnRecord<RTClearAchievementResult> onResult) {
    return Exchange(*this, routes::kClearAchievement, JsonOf(request), std::move(onResult));
}

void RestAPI::BuyChestBox(RTBuyChestBoxRequest request, OnRecord<RTBuyChestBoxResult> onResult) {
    StartRoutine(BuyChestBoxRoutine(std::move(request), std::move(onResult)));
}

Routine RestAPI::BuyChestBoxRoutine(RTBuyChestBoxRequest request, OnRecord<RTBuyChestBoxResult> onResult) {
    // `diamondPoint` in the result is in hundredths: 250 stands for 2.5 diamonds.
    return Exchange(*this, routes::kBuyChestBox, JsonOf(request), std::move(onResult));
}

void RestAPI::BuyChestBoxCancel(RTBuyChestBoxCancelRequest request, OnRecord<RTBuyChestBoxCancelResult> onResult) {
    StartRoutine(BuyChestBoxCancelRoutine(std::move(request), std::move(onResult)));
}

Routine RestAPI::BuyChestBoxCancelRoutine(RTBuyChestBoxCancelRequest request,
                                          OnRecord<RTBuyChestBoxCancelResult> onResult) {
    return Exchange(*this, routes::kCancelChestBox, JsonOf(request), std::move(onResult));
}

void RestAPI::BuyChestBoxUse(OnRecord<RTBuyChestBoxUseResult> onResult) {
    StartRoutine(BuyChestBoxUseRoutine(std::move(onResult)));
}

Routine RestAPI::BuyChestBoxUseRoutine(OnRecord<RTBuyChestBoxUseResult> onResult) {
    // `buyChestBoxes` in this result lists the boxes just used up, not those that remain.
    return Exchange(*this, routes::kUseChestBoxes, std::nullopt, std::move(onResult));
}

void RestAPI::Donation(RTDonationReqeust request, OnRecord<RTDonationResult> onResult) {
    StartRoutine(DonationRoutine(std::move(request), std::move(onResult)));
}

Routine RestAPI::DonationRoutine(RTDonationReqeust request, OnRecord<RTDonationResult> onResult) {
    // Three pieces of item 7 go as 7, 7, 7, since the request has no field for counts.
    return Exchange(*this, routes::kDonation, JsonOf(request), std::move(onResult));
}

void RestAPI::OfflineHistory(RTOfflineHistoryReqeust request, OnRecord<RTOfflineHistoryResult> onResult) {
    StartRoutine(OfflineHistoryRoutine(std::move(request), std::move(onResult)));
}

Routine RestAPI::OfflineHistoryRoutine(RTOfflineHistoryReqeust request, OnRecord<RTOfflineHistoryResult> onResult) {
    return Exchange(*this, routes::kOfflineHistory, JsonOf(request), std::move(onResult));
}

void RestAPI::ContinuePlay(OnCode onResult) {
    StartRoutine(ContinuePlayRoutine(std::move(onResult)));
}

Routine RestAPI::ContinuePlayRoutine(OnCode onResult) {
    // If the route needs a token and none is held, `onResult` gets `NotToken` and nothing is sent.
    return Exchange(*this, routes::kContinue, std::nullopt, std::move(onResult));
}

void RestAPI::GetGoddessGift(OnRecord<RTGoddessGiftResult> onResult) {
    StartRoutine(GetGoddessGiftRoutine(std::move(onResult)));
}

Routine RestAPI::GetGoddessGiftRoutine(OnRecord<RTGoddessGiftResult> onResult) {
    return Exchange(*this, routes::kGoddessGift, std::nullopt, std::move(onResult));
}

void RestAPI::SetTestbot(OnCode onResult) {
    StartRoutine(SetTestbotRoutine(std::move(onResult)));
}

Routine RestAPI::SetTestbotRoutine(OnCode onResult) {
    return Exchange(*this, routes::kSetTestbot, std::nullopt, std::move(onResult));
}

}  // namespace game
