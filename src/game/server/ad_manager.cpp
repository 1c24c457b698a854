/*
 * Loads and shows rewarded ads and reports back through two callbacks. Init starts the ad service,
 * RequestRewardAD loads an ad, and ShowRewardAD plays it once IsReadyRewardAd is true. The
 * callbacks are kept in members between showing the ad and the service's events.
 */
#include "game/server/ad_manager.h"

#include "engine/services/platform_services.h"

namespace game {
namespace {

AdService& Ads() {
    return *App().Service<PlatformServices>().ads;
}

void CallOnce(std::function<void()>& callback) {
    // Emptied before the call, so a repeated event does nothing and the callback may store a new
    // one.
    if (const auto taken = std::exchange(callback, nullptr)) taken();
}

}  // namespace

REGISTER_TYPE(ADManager, Component)

void ADManager::Init() {
    StartRoutine(InitRoutine());
}

Routine ADManager::InitRoutine() {
    const auto initialised = Ads().Initialize();
    // `IsLoaded` is set only when the service has answered, and holds its result.
    co_await initialised.Arrival();
    IsLoaded = initialised.Get();
}

void ADManager::RequestRewardAD() {
    AdRequest request{App().Setting("rewardedAdUnit")};
    // Without this setting the request names no test devices.
    if (const Value* devices = App().Options().settings.Find("adTestDevices")) {
        request.testDevices = FromValue<std::vector<std::string>>(*devices);
    }
    rewardedAd_ = Ads().LoadRewardedAd(request, {.onEarnedReward = Owned(this, &ADManager::HandleUserEarnedReward),
                                                 .onClosed = Owned(this, &ADManager::HandleRewardedAdClosed)});
}

bool ADManager::IsReadyRewardAd() const {
    // False before a request, while the ad is still loading and after DestoryRewardAd.
    return rewardedAd_ && rewardedAd_->IsLoaded();
}

bool ADManager::ShowRewardAD(std::function<void()> onGetReward, std::function<void()> onRewardClosed) {
    if (!IsReadyRewardAd()) {
        // With no ad ready, the closing callback still runs, so a caller that waits for it goes
        // on. The reward callback is not called.
        CallOnce(onRewardClosed);
        return false;
    }
    // Both are stored before Show, so they are in place for its events.
    onGetReward_ = std::move(onGetReward);
    onRewardClosed_ = std::move(onRewardClosed);
    rewardedAd_->Show();
    return true;
}

void ADManager::DestoryRewardAd() {
    rewardedAd_.reset();
}

void ADManager::HandleUserEarnedReward(const AdReward& reward) {
    LogInfo("HandleRewardedAdRewarded event received for " + std::to_string(reward.amount) + " " + reward.type);
    CallOnce(onGetReward_);
}

void ADManager::HandleRewardedAdClosed() {
    CallOnce(onRewardClosed_);
}

}  // namespace game
