/*
 * Plays rewarded advertisements on a placeholder card and checks which callbacks come, and in what
 * order. Both callbacks append to one string, so a single comparison shows order, count and
 * absence. Show clears that string first, so it tells of the latest advertisement alone.
 */
#include "game/server/ad_manager.h"

#include "engine/services/placeholder_ads.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_history.h"
#include "support/engine/engine_test.h"
#include "support/engine/pointer_driver.h"

namespace game {
namespace {

class ADManagerTest : public EngineTest {
protected:
    static ADManager& Ads() { return ADManager::Instance(); }

    bool Show() {
        heard.clear();
        return Ads().ShowRewardAD([this] { heard += "reward "; }, [this] { heard += "closed"; });
    }

    static void TapClose() { pointer::Tap(FindActiveComponent<Button>()->GetObject()); }

    std::string heard;
};

TEST_F(ADManagerTest, AnAdvertisementWatchedToItsEndRewardsOnceAndIsThenSpent) {
    EXPECT_FALSE(Show());
    EXPECT_EQ(heard, "closed");

    Ads().RequestRewardAD();
    // The advertisement has to reach its end although the game's time stands still.
    Time::SetScale(0);
    EXPECT_TRUE(Show());
    RunSeconds(20);
    EXPECT_EQ(heard, "reward closed");
    EXPECT_FALSE(Ads().IsReadyRewardAd());
    EXPECT_FALSE(FindActiveComponent<PlaceholderAdCard>());
}

TEST_F(ADManagerTest, ClosingEarlyGivesNothingAndFreesTheBackButton) {
    const std::function<void()> waysOut[] = {TapClose, pointer::Back};
    for (const auto& leave : waysOut) {
        Ads().RequestRewardAD();
        Show();
        RunSeconds(1);
        EXPECT_TRUE(UIHistory::Get().IsBackDisabled());
        leave();
        // As long as the full viewing above, so a reward that came late would still be heard.
        RunSeconds(20);
        EXPECT_EQ(heard, "closed");
        EXPECT_FALSE(UIHistory::Get().IsBackDisabled());
    }
}

}  // namespace
}  // namespace game
