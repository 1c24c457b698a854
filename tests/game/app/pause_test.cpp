/*
 * Opens the pause menu in the middle of a run and follows its buttons for continuing, restarting,
 * going home, and saving and quitting. The tests decline the questions, accept them, and make the
 * disk or the server refuse the save. Time scale 0 marks the game as still paused, and a fresh
 * boot shows what was really stored.
 */
#include <cerrno>

#include "engine/storage/save_file.h"
#include "menu_test.h"

namespace game {
namespace {

class PauseTest : public MenuTest {
public:
    void EnterRun(Link link = Link::Offline) {
        SaveVeteran();
        EnterTitleRoom(link);
        StartRun();
        ASSERT_TRUE(Reach(State::Turn));
    }
};

TEST_F(PauseTest, FreezesTheGameUntilContinuedWhateverIsDeclined) {
    EnterRun();
    const auto pause = Pause();
    Shot("pause");
    // Pausing leaves the dungeon in its turn state; what stops the game is the time scale.
    EXPECT_EQ(Dungeon().state(), State::Turn);

    for (const auto& button : {pause->homeButton, pause->restartButton, pause->saveAndQuitButton}) {
        Tap(button);
        Answer(false);
        ASSERT_TRUE(IsGone(UIPopupAlertBox::Popup()));
        EXPECT_TRUE(pause->IsOpen());
        EXPECT_EQ(Time::Scale(), 0);
    }
    Tap(pause->continueButton);
    EXPECT_EQ(Time::Scale(), 1);
    EXPECT_FALSE(App().IsQuitting());
}

TEST_F(PauseTest, RestartBeginsANewRunAndHomeEndsIt) {
    EnterRun();
    // Kept to tell the new run from the old one, since a run merely being present would prove
    // nothing.
    const auto firstRun = User().Dungeon;
    Tap(Pause()->restartButton);
    Answer();
    ASSERT_TRUE(RunUntil([&] { return User().Dungeon && User().Dungeon != firstRun; }));
    ASSERT_TRUE(Reach(State::Turn));

    Tap(Pause()->homeButton);
    Answer();
    ASSERT_TRUE(Reach(State::Title));
    Boot();
    EXPECT_FALSE(User().Dungeon);
}

// A run given up on the screen and not on the disk would be back at the next start, with no word of why.
TEST_F(PauseTest, HomeOnADiskThatRefusesTheSaveSaysSoAndTheRunGoesOn) {
    EnterRun();
    const auto run = User().Dungeon;
    // Saves now fail as they would on a full disk, until this is set back to 0.
    App().Service<SaveWatch>().refusal = ENOSPC;
    Tap(Pause()->homeButton);
    Answer();
    ASSERT_TRUE(Says(UserDataManager::RefusedSaveText()));
    Answer();
    EXPECT_FALSE(Reach(State::Title, 5));
    // The very same run has to be there still, with the pause menu back up so that the player can
    // try again.
    EXPECT_EQ(User().Dungeon, run);
    ASSERT_TRUE(IsShown(UIPopupPause::Popup()));

    App().Service<SaveWatch>().refusal = 0;
    Tap(UIPopupPause::Popup()->homeButton);
    Answer();
    ASSERT_TRUE(Reach(State::Title));
    Boot();
    EXPECT_FALSE(User().Dungeon);
}

TEST_F(PauseTest, QuitsOnlyOnceTheServerHasTheSave) {
    EnterRun(Link::Online);
    // A number to know this save by after the boot at the end.
    User().SetCoin(321);
    const auto pause = Pause();
    // Spoils one save request, so the same button succeeds on the second try.
    Refuse(routes::kSave, RTErrorCode::ResponseError);
    Tap(pause->saveAndQuitButton);
    Answer();
    ASSERT_TRUE(Says(TextHelper::Get("서버저장실패안내")));
    Answer();
    EXPECT_FALSE(App().IsQuitting());
    EXPECT_EQ(Time::Scale(), 0);

    Tap(pause->saveAndQuitButton);
    Answer();
    ASSERT_TRUE(Quits());
    // Asks the server through a separate client: the time of the save it holds has to equal that
    // of the local one, so the game did not quit ahead of the upload.
    EXPECT_EQ(NewClient().SignIn(DeviceAccount()).savedTicks, User().Player->lastSaveTicks);
    Boot();
    EXPECT_EQ(User().Coin(), 321);
}

}  // namespace
}  // namespace game
