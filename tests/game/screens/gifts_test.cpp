#include "game/screens/gifts/ui_popup_confirm_goddess_gift.h"
#include "game/server/ad_manager.h"
#include "support/meta_test.h"

namespace game {
namespace {

using testing::ElementsAre;

using GiftTest = MetaTest;

TEST_F(GiftTest, ANewDayGivesItsBoxOnceAndCannotBeLeftBeforeItsStamp) {
    Register();
    SetDay(1);
    Me().Post(routes::kDailyLogin);
    SetDay(5);
    Launch(kWorldScene, Link::Online);
    const auto popup = Shown<UIPopupDailyLogin>();
    const auto stamps = [&] {
        std::string marks;
        for (const auto day : AllUnder<UIDailyLoginRewardBox>(popup))
            marks += day->checkMark->IsActiveSelf() ? 'x' : '-';
        return marks;
    };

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

    EnterTitleRoom(Link::Online);
    EXPECT_EQ(Dungeon().state(), State::Title);
    EXPECT_THAT(Player().hasChestBoxes, ElementsAre(1, 4, 2)) << "the game was killed before it saved";
}

TEST_F(GiftTest, ComingBackFromAPauseOnANewDayGivesItsBox) {
    Register();
    EnterTitleRoom(Link::Online);
    App().SetPaused(true);
    SetDay(1);
    App().SetPaused(false);
    const auto popup = Shown<UIPopupDailyLogin>();
    Tap(popup->closeButton);
    EXPECT_TRUE(Reach(State::Title));
    EXPECT_THAT(Player().hasChestBoxes, ElementsAre(1, 4));
}

TEST_F(GiftTest, TheGoddessGivesOnlyForAWholeAdvertisementAndAKillKeepsIt) {
    BeginTurn(2);
    CurrentRun().dungeonMission->state = UserDataMission::State::Failured;
    KillAll();
    const auto popup = UIPopupConfirmGoddessGift::Popup();
    // The offer comes one time in ten: hold the generator at a seed that wins.
    std::uint64_t lucky = 0;
    while (Random(lucky).Range(0, 10) != 0) ++lucky;
    ASSERT_TRUE(CollectUntil([&] {
        App().GetRandom().Seed(lucky);
        return popup->IsOpen();
    }));
    Inspect(Shown<UIPopupConfirmGoddessGift>(), "goddess_gift");
    const size_t owned = CurrentRun().equipItems.size();
    for (size_t i = 0; i < popup->gifts.size(); ++i) {
        const auto job = Tables().gameDataCharacter[Dungeon().characters[i]->ID()].job;
        EXPECT_THAT(Tables().gameDataEqiupItem[popup->gifts[i]->id].job, testing::Contains(job.value()));
    }

    Tap(popup->viewButton);
    RunSeconds(1);
    StepBack();
    EXPECT_TRUE(popup->IsOpen()) << "the back key only ends the advertisement";
    EXPECT_EQ(CurrentRun().equipItems.size(), owned);

    ADManager::Instance().RequestRewardAD();
    Tap(popup->viewButton);
    ASSERT_TRUE(RunUntil([&] { return popup->isGetReward; }));
    StepBack();
    EXPECT_EQ(AlertText(), TextHelper::Get("여신님의선물받기완료"));
    Answer();
    EXPECT_TRUE(Reach(State::MenuSelect, 1));
    EXPECT_FALSE(UIHistory::Get().IsBackDisabled());

    Boot();
    EXPECT_TRUE(Reach(State::MenuSelect, 1));
    EXPECT_EQ(CurrentRun().equipItems.size(), owned + 3);
    EXPECT_TRUE(CurrentRun().shownRewardAD);
}

}  // namespace
}  // namespace game
