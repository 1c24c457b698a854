/*
 * Plays cutscenes in a running dungeon and checks that the game goes on properly however they end:
 * by themselves, by the back key, by a restarted run or by a button. The village tests share one
 * path, which is to reach the spot, leave it to start the cut, and then look for the next room
 * with its panels back. The credits are played from the title and also change the time scale,
 * which must return to 1.
 */
#include "engine/scene/time.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "game/battle/battle_spot.h"
#include "game/battle/hud/ui_panel_battle.h"
#include "game/dungeon/cinematic/credit_cut.h"
#include "game/dungeon/panels/ui_panel_navi_menu.h"
#include "game/dungeon/panels/ui_panel_player.h"
#include "support/world_test.h"

namespace game {
namespace {

class CinematicTest : public WorldTest {
protected:
    Ref<CinematicCut> ReachVillage() {
        // Two spots are needed: the cut plays on leaving the first, and the second is the room
        // that ExpectNextRoom looks for at index 1.
        StartRun({PlaceOf(EnumDataBattleSpotMethod::Village), PlaceOf(EnumDataBattleSpotMethod::Rest)});
        EXPECT_TRUE(Reach(State::MenuSelect));
        return Dungeon().nowBattleSpot->cinematicCuts.at(0);
    }

    static void Leave() {
        // The last button of the navigation menu is the one that leads out of the spot.
        Tap(Dungeon().panelBattle->panelNaviMenu->buttons.back());
        ASSERT_TRUE(Reach(State::Cinematic));
    }

    static void ExpectNextRoom() {
        ASSERT_TRUE(Reach(State::MenuSelect));
        EXPECT_EQ(CurrentRun().playingDungeonSpotIndex, 1);
        EXPECT_TRUE(Dungeon().panelBattle->IsActiveAndEnabled());
        EXPECT_FALSE(Dungeon().cinematicDialogFrame->IsActiveSelf());
    }
};

TEST_F(CinematicTest, LeavingTheVillagePlaysItsCutWithSubtitlesAndGoesOn) {
    const auto cut = ReachVillage();
    Leave();
    const auto subtitle = cut->GetComponentInChildren<Label>();
    std::set<std::string> read;
    for (int moment = 0; cut->IsPlaying(); ++moment) {
        // Ends the test after 30 simulated seconds if the cut never stops.
        ASSERT_LT(moment, 30);
        // Only a fully faded-in subtitle is read. The set drops repeats, so a text seen in several
        // seconds counts once towards the five.
        if (subtitle->color.a == 1) read.insert(subtitle->Text());
        if (moment % 2 == 1) Shot(fmt::format("cut_{:02}", moment));
        RunSeconds(1);
    }
    EXPECT_EQ(read.size(), 5u);
    ExpectNextRoom();
}

TEST_F(CinematicTest, TheBackKeyCancelsACutAndAOneTimeCutCountsAsSeen) {
    const auto cut = ReachVillage();
    // Turns the village's cut into a one-time cut tied to a tutorial code. It must no longer be
    // playable afterwards, even though it was cancelled and not watched to its end.
    cut->condition = CinematicCut::Condition::TutorialCode;
    cut->conditionTutorialCode = static_cast<TutorialCode>(2);
    Leave();
    RunSeconds(5);
    pointer::Back();
    ASSERT_TRUE(Reach(State::Moving, 1));
    EXPECT_FALSE(cut->IsPlayable(CinematicCut::Timing::Enter));
    ExpectNextRoom();
}

TEST_F(CinematicTest, ARunRestartedDuringACutGetsItsPanelsBack) {
    ReachVillage();
    Leave();
    // The cut has hidden the panels and never gets to its own ending, so the restart itself has to
    // bring them back.
    Dungeon().Retry();
    ASSERT_TRUE(Reach(State::Turn));
    EXPECT_TRUE(Dungeon().panelPlayer->IsActiveAndEnabled());
    EXPECT_FALSE(Dungeon().cinematicDialogFrame->IsActiveSelf());
}

TEST_F(CinematicTest, TheBackKeyOnlyHurriesTheCreditsAndTheirButtonEndsThem) {
    SaveVeteran();
    Boot();
    const auto credits = FindActiveComponent<CreditCut>();
    credits->Play();
    for (const char* name : {"credits_1", "credits_2"}) {
        RunSeconds(8);
        Shot(name);
    }
    pointer::Back();
    // The key speeds time up to 5 and leaves the credits running. They still have to finish by
    // themselves and put the scale back.
    EXPECT_EQ(Time::Scale(), 5);
    ASSERT_TRUE(RunUntil([&] { return !credits->IsPlaying(); }, 3));
    EXPECT_EQ(Time::Scale(), 1);

    credits->Play();
    Tap(credits->GetComponentInChildren<Button>());
    EXPECT_FALSE(credits->IsPlaying());
    // Two showings, one ended by time and one by the button, must leave no extra state above the
    // title.
    EXPECT_EQ(Dungeon().stateStack, std::vector{State::Title});
}

}  // namespace
}  // namespace game
