#pragma once

#include "engine/services/ad_service.h"

namespace engine {

/// Stands in for the advertising service: every advertisement loads at once and is the same plain full-screen card.
class PlaceholderAds final : public AdService {
public:
    Answer<bool> Initialize() override;
    std::unique_ptr<RewardedAd> LoadRewardedAd(const AdRequest& request, AdEvents events) override;
};

}  // namespace engine
