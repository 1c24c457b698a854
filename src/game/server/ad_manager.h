#pragma once

#include <functional>
#include <memory>

#include "engine/services/ad_service.h"
#include "game/core/mono_singleton.h"

namespace game {

/// Holds the one rewarded advertisement of a run, which pays for the goddess's gift.
class ADManager : public MonoSingleton<ADManager> {
public:
    void Init();
    /// Starts loading a new advertisement in place of the last.
    void RequestRewardAD();
    bool IsReadyRewardAd() const;
    /// Calls `onGetReward` if the advertisement is watched to its end, and then `onRewardClosed` in any case. With none
    /// ready it calls `onRewardClosed` at once and returns false.
    bool ShowRewardAD(std::function<void()> onGetReward, std::function<void()> onRewardClosed);
    void DestoryRewardAd();

    bool IsLoaded = false;

private:
    engine::Routine InitRoutine();
    void HandleUserEarnedReward(const engine::AdReward& reward);
    void HandleRewardedAdClosed();

    std::unique_ptr<engine::RewardedAd> rewardedAd_;
    std::function<void()> onGetReward_;
    std::function<void()> onRewardClosed_;
};

}  // namespace game
