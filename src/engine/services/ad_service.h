#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/services/answer.h"

namespace engine {

struct AdRequest {
    std::string unitId;
    std::vector<std::string> testDevices;
};

struct AdReward {
    std::string type;
    int amount = 0;
};

/// Every event arrives on the main thread. A reward, when earned, comes before the close.
struct AdEvents {
    std::function<void(const AdReward&)> onEarnedReward;
    std::function<void()> onClosed;
};

/// One advertisement, good for one showing.
class RewardedAd {
public:
    virtual ~RewardedAd() = default;

    /// False again once it has been shown.
    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;
};

class AdService {
public:
    virtual ~AdService() = default;

    virtual Answer<bool> Initialize() = 0;
    virtual std::unique_ptr<RewardedAd> LoadRewardedAd(const AdRequest& request, AdEvents events) = 0;
};

}  // namespace engine
