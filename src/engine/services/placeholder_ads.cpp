#include "engine/services/placeholder_ads.h"

#include "engine/content/content.h"
#include "engine/scene/input.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_history.h"

namespace engine {
namespace {

constexpr const char* kCardTemplate = "/ui/placeholder_ad";

class PlaceholderAd final : public RewardedAd {
public:
    explicit PlaceholderAd(AdEvents events) : events_(std::move(events)) {}

    bool IsLoaded() const override { return !wasShown_; }

    void Show() override {
        if (std::exchange(wasShown_, true)) return;
        const Ref<Object> card = Instantiate(App().GetContent().Load<Object>(kCardTemplate));
        KeepAcrossScenes(card);
        card->GetComponent<PlaceholderAdCard>()->Play(events_);
    }

private:
    AdEvents events_;
    bool wasShown_ = false;
};

}  // namespace

Answer<bool> PlaceholderAds::Initialize() {
    return AnswerLater([] { return true; });
}

std::unique_ptr<RewardedAd> PlaceholderAds::LoadRewardedAd(const AdRequest& /*request*/, AdEvents events) {
    return std::make_unique<PlaceholderAd>(std::move(events));
}

REGISTER_TYPE(PlaceholderAdCard, Component, Close)

void PlaceholderAdCard::Play(AdEvents events) {
    events_ = std::move(events);
    UIHistory::Get().DisableBack();
    StartRoutine(CountDown());
}

Routine PlaceholderAdCard::CountDown() {
    for (float shown = 0; shown < seconds; shown += Time::UnscaledDelta()) {
        progress->fillAmount = shown / seconds;
        co_await NextFrame();
        if (App().GetInput().WasKeyPressed(Key::Back)) co_return Close();
    }
    if (events_.onEarnedReward) events_.onEarnedReward({"gift", 1});
    Close();
}

void PlaceholderAdCard::Close() {
    const AdEvents events = std::exchange(events_, {});
    UIHistory::Get().EnableBack();
    GetObject()->SetActive(false);
    Destroy(GetObject());
    if (events.onClosed) events.onClosed();
}

}  // namespace engine
