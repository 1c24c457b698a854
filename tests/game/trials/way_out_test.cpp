/*
 * Takes a veteran through a lost battle with a bought continue, a save and quit, two restarts and
 * the way home, once offline and once online. StartInto kills the game and starts it from a disk,
 * so what a later check finds has come through the Snapshot handed to it. Lose and Pause bring up
 * a popup from State::Turn, and Confirm presses one of its buttons and answers the question that
 * follows. The steps build on each other, so their order matters.
 */
#include "game/app/ui_popup_pause.h"
#include "game/dungeon/popups/ui_popup_stage_failure.h"
#include "trial_test.h"

namespace game {
namespace {

/// Every way out of a run and back into it, one after another.
class WayOutTest : public TrialTest, public testing::WithParamInterface<WorldTest::Link> {
public:
    /// A start from the logo, with the pilot answering whatever is asked on the way.
    void StartInto(State state, const Disk& disk) {
        SwitchOn(disk, GetParam());
        const auto player = JoinPilot();
        player->startsRuns = false;
        ASSERT_TRUE(RunUntil([state] { return IsIn(state) && User().isPauseAndSave; }, 120));
        // From here the test presses the buttons itself; a pilot left active could answer popups
        // or play cards in between.
        player->GetObject()->SetActive(false);
    }

    static Ref<UIPopupStageFailure> Lose() {
        EXPECT_TRUE(Reach(State::Turn));
        for (const auto hero : Dungeon().characters) {
            hero->SetHP(0);
            hero->Dead(1);
        }
        return Shown<UIPopupStageFailure>();
    }
    static Ref<UIPopupPause> Pause() {
        EXPECT_TRUE(Reach(State::Turn));
        Tap(Hud().pauseButton);
        return Shown<UIPopupPause>();
    }
    static void Confirm(Ref<Button> button) {
        Tap(button);
        Answer();
    }
    static void ExpectNewRun() {
        // Call this while the old run is still in place: it is the yardstick for the new one. A
        // moment with no run at all does not end the wait.
        const auto lastRun = User().Dungeon;
        ASSERT_TRUE(RunUntil([&] { return User().Dungeon && User().Dungeon != lastRun; }));
        EXPECT_EQ(CurrentRun().continueCount, 0);
    }

    /// Who stands where in the battle, and the hand of the hero whose turn it is.
    static Value Place() {
        Value place = Value::List{CurrentRun().playingDungeonSpotIndex, Dungeon().turnCharacter->ID(),
                                  ToValue(Dungeon().turnCharacter->characterUserData->cardHandIds)};
        for (const auto& record : CurrentRun().characters) place.Append(Value::List{record->id, record->hp});
        return place;
    }
};

TEST_P(WayOutTest, ContinueQuitComeBackRetryRestartAndGoHome) {
    ASSERT_NO_FATAL_FAILURE(StartInto(State::Title, WealthyVeteran()));
    const int diamonds = User().Diamond();
    StartRun({BattleAt(1)});
    Confirm(Lose()->continueButton);
    const auto pause = Pause();
    const int diamondsLeft = User().Diamond();
    EXPECT_LT(diamondsLeft, diamonds);

    const std::string place = WriteJson(Place());
    Confirm(pause->saveAndQuitButton);
    ASSERT_TRUE(RunUntil([] { return App().IsQuitting(); }));
    // Snapshot() is evaluated before StartInto shuts the game down, so it holds what the quit has
    // written.
    ASSERT_NO_FATAL_FAILURE(StartInto(State::Turn, Snapshot()));
    EXPECT_EQ(WriteJson(Place()), place);
    EXPECT_EQ(CurrentRun().continueCount, 1);

    Confirm(Lose()->restartButton);
    ExpectNewRun();
    Confirm(Pause()->restartButton);
    ExpectNewRun();
    Confirm(Pause()->homeButton);
    ASSERT_TRUE(Reach(State::Title));

    ASSERT_NO_FATAL_FAILURE(StartInto(State::Title, Snapshot()));
    EXPECT_FALSE(User().Dungeon);
    // The continue stays paid for, and neither the restarts nor going home changed the balance.
    EXPECT_EQ(User().Diamond(), diamondsLeft);
}

INSTANTIATE_TEST_SUITE_P(, WayOutTest, testing::Values(WorldTest::Link::Offline, WorldTest::Link::Online),
                         [](const auto& test) { return test.param == WorldTest::Link::Online ? "Online" : "Offline"; });

}  // namespace
}  // namespace game
