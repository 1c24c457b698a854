#pragma once

#include "engine/scene/object.h"
#include "engine/services/ad_service.h"
#include "engine/ui/fwd.h"

namespace engine {

/// Stands in for the advertising service: every advertisement loads at once and is the same plain full-screen card.
class PlaceholderAds final : public AdService {
public:
    Answer<bool> Initialize() override;
    std::unique_ptr<RewardedAd> LoadRewardedAd(const AdRequest& request, AdEvents events) override;
};

/// The card of `PlaceholderAds`. Left up for its whole time it gives the reward and goes; it can be closed before that.
/// It takes the back key for itself, so that nothing under it closes meanwhile.
class PlaceholderAdCard : public Component {
public:
    void Play(AdEvents events);
    void Close();

    float seconds = 5;
    /// Fills as the time passes.
    Ref<Image> progress;
    FIELDS(seconds, progress)

private:
    Routine CountDown();

    AdEvents events_;
};

}  // namespace engine
