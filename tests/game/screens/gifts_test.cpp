/*
 * Plays the two ways to receive gifts: the daily box, which the server counts by login, and the
 * goddess's offer after a won battle, which is paid for by watching an advertisement. Days are
 * moved by SetDay, and the offer's chance is forced by OfferTheGoddessGift. Restarts and a
 * refusing disk then show when a gift counts as given.
 */
#include <cerrno>

#include "engine/storage/save_file.h"
#include "game/screens/gifts/ui_popup_confirm_goddess_gift.h"
#include "game/server/ad_manager.h"
#include "support/meta_test.h"

namespace game {
namespace {

using testing::ElementsAre;

class GiftTest : public MetaTest {
public:
    /// A lost mission in a won battle, and the goddess's offer that comes one time in ten.
    Ref<UIPopupConfirmGoddessGift> OfferTheGoddessGift() {
        BeginTurn(2);
        // The mission has to be lost before the enemies fall, since the offer belongs to a won
        // battle with a failed mission.
        CurrentRun().dungeonMission->state = UserDataMission::State::Failured;
        KillAll();
        const auto popup = UIPopupConfirmGoddessGift::Popup();
        // Hold the generator at a seed that wins.
        std::uint64_t lucky = 0;
        while (Random(lucky).Range(0, 10) != 0) ++lucky;
        // Seeding again at each poll puts the winning 0 back in front, as any draw made in between
        // would use it up.
        EXPECT_TRUE(CollectUntil([&] {
            App().GetRandom().Seed(lucky);
            return popup->IsOpen();
        }));
        return popup;
    }
};

TEST_F(GiftTest, ANewDayGivesItsBoxOnceAndCannotBeLeftBeforeItsStamp) {
    Register();
    SetDay(1);
    Me().Post(routes::kDailyLogin);
    // Stamps count logins, not days passed: with two already made, day 5 gives the third stamp and
    // not the sixth.
    SetDay(5);
    Launch(kWorldScene, Link::Online);
    const auto popup = Shown<UIPopupDailyLogin>();
    const auto stamps = [&] {
        std::string marks;
        for (const auto day : AllUnder<UIDailyLoginRewardBox>(popup))
            marks += day->checkMark->IsActiveSelf() ? 'x' : '-';
        return marks;
    };

    // Until the new stamp falls, neither the back key nor the close button may leave the popup.
    StepBack();
    EXPECT_TRUE(popup->IsOpen());
    EXPECT_FALSE(pointer::CanReach(popup->closeButton->GetObject()));
    EXPECT_EQ(stamps(), "xx-----");
    RunSeconds(0.4f);
    EXPECT_EQ(stamps(), "xxx----");
    Inspect(popup, "daily_login");
    Tap(popup->closeButton);
    EXPECT_TRUE(Reach(State::Title));
    EXPECT_THAT(Player().hasChestBoxes, ElementsAre(1, 4, 2));

    // Entering again on the same day opens no popup and adds no fourth box.
    EnterTitleRoom(Link::Online);
    EXPECT_EQ(Dungeon().state(), State::Title);
    EXPECT_THAT(Player().hasChestBoxes, ElementsAre(1, 4, 2)) << "the game was killed before it saved";
}

TEST_F(GiftTest, ComingBackFromAPauseOnANewDayGivesItsBox) {
    Register();
    EnterTitleRoom(Link::Online);
    App().SetPaused(true);
    // The day changes while the game is paused, so only the return from the pause can notice it.
    SetDay(1);
    App().SetPaused(false);
    const auto popup = Shown<UIPopupDailyLogin>();
    Tap(popup->closeButton);
    EXPECT_TRUE(Reach(State::Title));
    EXPECT_THAT(Player().hasChestBoxes, ElementsAre(1, 4));
}

TEST_F(GiftTest, TheGoddessGivesOnlyForAWholeAdvertisementAndAKillKeepsIt) {
    const auto popup = OfferTheGoddessGift();
    ASSERT_TRUE(popup->IsOpen());
    Inspect(Shown<UIPopupConfirmGoddessGift>(), "goddess_gift");
    const size_t owned = CurrentRun().equipItems.size();
    // The gift at each place has to suit the job of the hero at the same place.
    for (size_t i = 0; i < popup->gifts.size(); ++i) {
        const auto job = Tables().gameDataCharacter[Dungeon().characters[i]->ID()].job;
        EXPECT_THAT(Tables().gameDataEqiupItem[popup->gifts[i]->id].job, testing::Contains(job.value()));
    }

    Tap(popup->viewButton);
    RunSeconds(1);
    StepBack();
    EXPECT_TRUE(popup->IsOpen()) << "the back key only ends the advertisement";
    EXPECT_EQ(CurrentRun().equipItems.size(), owned);

    // A fresh advertisement is requested before the second try, as the first one was broken off.
    ADManager::Instance().RequestRewardAD();
    Tap(popup->viewButton);
    ASSERT_TRUE(RunUntil([&] { return popup->isGetReward; }));
    StepBack();
    EXPECT_EQ(AlertText(), TextHelper::Get("여신님의선물받기완료"));
    Answer();
    EXPECT_TRUE(Reach(State::MenuSelect, 1));
    EXPECT_FALSE(UIHistory::Get().IsBackDisabled());

    // Booting without a pause first stands for a kill, so the three gifts must already be on the
    // disk.
    Boot();
    EXPECT_TRUE(Reach(State::MenuSelect, 1));
    EXPECT_EQ(CurrentRun().equipItems.size(), owned + 3);
    EXPECT_TRUE(CurrentRun().shownRewardAD);
}

TEST_F(GiftTest, AGoddessGiftThatTheDiskRefusesIsNotAnnouncedAsReceived) {
    const auto popup = OfferTheGoddessGift();
    ASSERT_TRUE(popup->IsOpen());
    const size_t owned = CurrentRun().equipItems.size();
    // The disk turns read-only after the offer but before the reward, so it is the save of the
    // gifts that fails, and the player reads of that instead of a completed gift.
    App().Service<SaveWatch>().refusal = EROFS;
    ADManager::Instance().RequestRewardAD();
    Tap(popup->viewButton);
    ASSERT_TRUE(RunUntil([&] { return popup->isGetReward; }));
    StepBack();
    ASSERT_TRUE(RunUntil([] { return AlertText() == UserDataManager::RefusedSaveText(); }));
    Answer();
    EXPECT_EQ(CurrentRun().equipItems.size(), owned + 3) << "kept in play for the next save that the disk takes";
}

}  // namespace
}  // namespace game
