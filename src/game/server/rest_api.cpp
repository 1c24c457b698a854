#include "game/server/rest_api.h"

#include "engine/data/json.h"
#include "engine/net/web_request.h"
#include "engine/storage/codecs.h"
#include "game/core/text_helper.h"
#include "game/dungeon/dungeon_manager.h"
#include "game/gamedata/asset_data.h"
#include "game/gamedata/game_data_manager.h"
#include "game/server/reply_reader.h"
#include "game/ui/ui_popup_alert_box.h"

namespace game {
namespace {

constexpr int kMaxSends = 10;
constexpr float kShortestRetryWait = 0.5f;
constexpr float kLongestRetryWait = 2;
constexpr int kHttpInternalError = 500;
constexpr int kHttpBadGateway = 502;
/// A server too busy with the requests of others to take this one now.
constexpr int kHttpUnavailable = 503;

bool IsWorthResending(const HttpResponse& response) {
    return response.isNetworkError || response.status == kHttpInternalError || response.status == kHttpBadGateway ||
           response.status == kHttpUnavailable;
}

/// The request may have reached a server that acted on it and then lost its answer: the connection closed before or
/// during the answer, the answer did not come in time, or the server failed while it answered.
bool IsAnswerLost(const HttpResponse& response) {
    return response.status == 0 || response.isNetworkError || response.status >= kHttpInternalError;
}

/// How long the game waits for a server's word, the setting `requestTimeoutSeconds`.
double PatienceSeconds() {
    constexpr double kDefaultPatience = 15;
    const Value* setting = App().Options().settings.Find("requestTimeoutSeconds");
    return setting ? setting->AsReal() : kDefaultPatience;
}

/// Nothing when the server is not there, or keeps failing. A request whose server may have acted unheard is sent
/// again with the same form, once at least and then for as long as the game's patience lasts.
Task<std::optional<std::string>> FetchBody(std::string url, Form form, bool isResentWhenLost,
                                           std::function<void(float)> onProgress) {
    // Not the rules' random source: a resend must not change the rewards being rolled meanwhile.
    Random jitter(static_cast<std::uint64_t>(Time::UtcNow()));
    const double firstSent = Time::UnscaledElapsed();
    for (int sends = 1;; ++sends) {
        HttpResponse response = co_await PostForm(url, form, onProgress);
        if (isResentWhenLost) {
            if (!IsAnswerLost(response)) co_return std::move(response.body);
            // Tried again at least once, even when the first try took all the patience.
            const bool isPatienceOver = sends > 1 && Time::UnscaledElapsed() - firstSent > PatienceSeconds();
            if (sends == kMaxSends || isPatienceOver) co_return std::nullopt;
        } else {
            if (response.status == 0) co_return std::nullopt;
            if (!IsWorthResending(response)) co_return std::move(response.body);
            if (sends == kMaxSends) co_return std::nullopt;
        }
        co_await WaitRealSeconds(jitter.Range(kShortestRetryWait, kLongestRetryWait));
    }
}

/// A sign-in whose answer was lost may have ended the one before: without the new token the game holds none.
bool IsSignIn(std::string_view route) {
    return route == routes::kLogin.path || route == routes::kRegister.path;
}

}  // namespace

REGISTER_TYPE(RestAPI, Component)

void RestAPI::OnStart() {
    Init();
}

void RestAPI::Init(Ref<AssetDataSystem> assetDataSystem) {
    Platform = RTPlatform::Android;
    if (!assetDataSystem) {
        if (GameDataManager::IsInstance()) assetDataSystem_ = GameDataManager::Instance().systemAssetData;
        return;
    }
    assetDataSystem_ = assetDataSystem;
    isUseGzip = assetDataSystem->isUseGzip;
    if (assetDataSystem->usingServerType == ServerType::Release) ServerMode = RTServerMode::Release;
    if (assetDataSystem->usingServerType == ServerType::Devolopment) ServerMode = RTServerMode::Devolopment;
}

std::string RestAPI::GetServerUrl(std::string_view route) const {
    const Value* setting = App().Options().settings.Find("gameServerAddress");
    std::string url = setting ? setting->AsString() : assetDataSystem_->GetServerUrl();
    return url.append(route);
}

Routine RestAPI::Call(std::string route, std::optional<std::string> requestDataJson, bool isUseToken,
                      OnRecord<std::string> onResult, std::function<void(float)> onProgress, std::string actId) {
    if (isUseToken && !LoginUserTokenData) {
        onResult(RTErrorCode::NotToken, "");
        co_return;
    }
    Form form;
    form.Add("authKey", App().Setting("accessKey"));
    if (isUseToken) form.Add("token", LoginUserTokenData->token);
    if (requestDataJson) form.Add("requestData", std::move(*requestDataJson));
    const bool isResentWhenLost = !actId.empty() || IsSignIn(route);
    if (!actId.empty()) form.Add(std::string(kActIdField), std::move(actId));

    const auto body = co_await FetchBody(GetServerUrl(route), std::move(form), isResentWhenLost, std::move(onProgress));
    if (!body) {
        onResult(RTErrorCode::ServerError, std::nullopt);
        co_return;
    }
    const std::string text = isUseGzip ? Gunzip(*body).value_or("") : *body;
    if (text.empty() || text.find("<html>") != std::string::npos) {
        co_await CheckTokenErrorRoutine(RTErrorCode::ServerError);
    }

    const Envelope reply = ReadEnvelope(text);
    // Callers wait for their code to stop being `Init`, so a server may not send that one.
    if (reply.errorCode.value_or(RTErrorCode::Init) == RTErrorCode::Init) {
        LogWarning("the reply to " + route + " cannot be read");
        onResult(RTErrorCode::ServerError, std::nullopt);
        co_return;
    }
    if (reply.tokenData) LoginUserTokenData = reply.tokenData;
    co_await CheckTokenErrorRoutine(*reply.errorCode);

    const bool hasResult = reply.errorCode == RTErrorCode::None && !reply.responseData.IsNull();
    onResult(*reply.errorCode, hasResult ? std::optional(WriteJson(reply.responseData)) : std::nullopt);
}

Routine RestAPI::CheckTokenErrorRoutine(RTErrorCode errorCode) {
    if (errorCode != RTErrorCode::ServerError && errorCode != RTErrorCode::TokenOtherLogined) co_return;

    IsConnected = false;
    const char* message = errorCode == RTErrorCode::ServerError ? "서버접속불가메시지" : "토큰에러메시지";
    NotifyAndQuit(TextHelper::Get(message));
    co_await WaitUntil([] { return false; });
}

void RestAPI::OnPause(bool paused) {
    if (!paused && IsConnected && IsUserLogined()) StartRoutine(ResumeRoutine());
}

Routine RestAPI::ResumeRoutine() {
    const Completion<RTErrorCode> checked;
    co_await CheckTokenRoutine(checked.Callback());
    if (checked.Result() != RTErrorCode::None || !DungeonManager::IsInstance()) co_return;
    // Not while a flow builds the world or takes it apart: the room that comes next asks for itself.
    if (DungeonManager::Instance().IsWorldBuilt()) co_await DungeonManager::Instance().DailyLoginRewardRoutine(0);
}

}  // namespace game
