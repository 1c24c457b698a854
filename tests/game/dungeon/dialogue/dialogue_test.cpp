/*
 * Drives conversations by screen taps: boxes that type their lines, story scenes, talks with
 * little humans, and a plain typewriter label. The dialogue manager holds a stack of boxes whose
 * top one takes the input, so the helpers look at that top box and wait for its state before they
 * act. Talks begin from the spot's menu, may branch into questions and searches, and must end in
 * that menu again. Several tests break a conversation off midway and check that nothing of it
 * stays behind.
 */
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "game/battle/battle_character.h"
#include "game/battle/battle_spot.h"
#include "game/battle/hud/ui_panel_battle.h"
#include "game/dungeon/dialogue/dialog_manager.h"
#include "game/dungeon/dialogue/dialog_text_print.h"
#include "game/dungeon/dialogue/little_human.h"
#include "game/dungeon/dialogue/ui_dialog_box.h"
#include "game/dungeon/panels/ui_panel_get_item.h"
#include "game/dungeon/panels/ui_panel_navi_menu.h"
#include "game/gamedata/game_data_manager.h"
#include "support/game_test.h"
#include "support/world_test.h"

namespace game {
namespace {

using Method = EnumDataBattleSpotMethod;
using Choice = EnumDataDialogMenuValue;

class DialogueTest : public WorldTest {
protected:
    static DialogManager& Dialogue() { return DialogManager::Instance(); }
    static void TapScreen() { pointer::Tap(App().ScreenSize() * 0.5f); }

    static bool Await(UIDialogBox::State state) {
        // There may be no box at all between two lines of a story, so the top box is tested before
        // its state is read.
        return RunUntil([state] { return Dialogue().Peek() && Dialogue().Peek()->state == state; });
    }

    // Returns the text rows of the top box from first to last, as they stand at this moment of the
    // typing.
    static std::vector<std::string> Rows() {
        std::vector<std::string> rows;
        for (const auto row : Dialogue().Peek()->showTexts) rows.push_back(row->GetComponent<Label>()->Text());
        return rows;
    }

    void Talk() {
        ASSERT_TRUE(Reach(State::MenuSelect));
        // Lets the room come to rest, as the tap below is aimed at a position in the world.
        RunSeconds(2);
        const auto human = FindActiveComponent<LittleHuman>();
        ASSERT_TRUE(human);
        Shot(fmt::format("human_{}", human->id));
        // Aims half a unit above the figure's origin, which is its body and not the ground at its
        // feet.
        pointer::Tap(Dungeon().mainCamera->WorldToScreenPoint(human->GetTransform()->Position() + Vec3::Up() / 2).XY());
        // End means that the line is fully typed and the menu can be used.
        ASSERT_TRUE(Await(UIDialogBox::State::End));
        RunSeconds(0.5f);
        Shot(fmt::format("talk_{}", human->id));
    }

    static void Choose(Choice value) {
        ASSERT_TRUE(Await(UIDialogBox::State::End));
        for (const auto button : Dialogue().Peek()->menuButtons) {
            // Buttons are matched by the value they send, not by place or text, so a menu may
            // change its order without upsetting the tests.
            if (button->clickValue == static_cast<int>(value)) return Tap(button);
        }
        FAIL() << "no such choice";
    }
};

TEST_F(DialogueTest, ALineWrapsBetweenWordsIsHurriedByOneTapAndLeftByTheNext) {
    SaveVeteran();
    Boot();
    std::string speech = "She said: “";
    for (int i = 0; i < 14; ++i) speech += "등불 lantern ";
    bool isClosed = false;
    // The text holds three lines: the long speech, an empty one and "Done.". The box shows them
    // one after another, and the callback runs when the last is left.
    Dialogue().Push(5, speech + "”\n\nDone.")->onClosed = [&] { isClosed = true; };
    const auto box = Dialogue().Peek();
    RunFrames(5);
    // Five frames are too few to type the speech, so this tap falls into the typing and completes
    // the line without leaving it.
    TapScreen();
    RunFrames(2);
    ASSERT_EQ(box->state, UIDialogBox::State::LineStop);

    std::string typed;
    for (const std::string& row : Rows()) typed += row;
    // Rows joined without a separator give back the exact line, so wrapping neither drops nor adds
    // a character. The blank at a break therefore stays at the end of its row.
    EXPECT_EQ(typed, speech + "”");
    ASSERT_GT(Rows().size(), 1u);
    EXPECT_EQ(Rows().front().back(), ' ');
    // Rows after the first are indented, so the width check below has to add the row's offset to
    // its text width.
    EXPECT_GT(box->showTexts[1]->AnchoredPosition().x, 0);
    for (const auto row : box->showTexts) {
        EXPECT_LE(row->AnchoredPosition().x + row->GetComponent<Label>()->PreferredWidth(), box->rootDialog->Width());
    }

    // A tap on a finished line goes to the next. The empty line is shown as one empty row and
    // takes a tap of its own.
    for (const char* line : {"", "Done."}) {
        TapScreen();
        RunSeconds(1);
        EXPECT_EQ(Rows(), std::vector<std::string>{line});
    }
    TapScreen();
    RunFrames(2);
    EXPECT_TRUE(isClosed);
    EXPECT_EQ(Dialogue().DialogCount(), 0);
}

TEST_F(DialogueTest, ABossSpeaksWithItsPortraitAndSkipEndsTheStory) {
    constexpr int kOldGnarlsLair = 9;
    constexpr int kOldGnarlsStory = 3;
    StartRun({BattleAt(kOldGnarlsLair)});

    // The monster speaks first and the hero answers. Both boxes must have a portrait.
    for (const char* speaker : {"monster", "hero"}) {
        ASSERT_TRUE(Await(UIDialogBox::State::LineStop));
        EXPECT_TRUE(Dialogue().Peek()->pivotThumbnail->texture);
        Shot(std::string("story_") + speaker);
        TapScreen();
        RunFrames(2);
    }
    // Between two boxes.
    ASSERT_EQ(Dialogue().DialogCount(), 0);
    // Pressed while no box is open. The half second that follows would reveal a next box if the
    // skip had only closed the current one.
    pointer::Tap(Dialogue().skipButton);
    RunSeconds(0.5f);
    EXPECT_EQ(Dialogue().DialogCount(), 0);
    EXPECT_FALSE(Dungeon().CheckState(State::Dialog));
    // A skipped story counts as played, so it is recorded like one that was read.
    EXPECT_EQ(User().Player->playedStoryIds, std::vector{kOldGnarlsStory});
}

class LittleHumanTest : public DialogueTest, public testing::WithParamInterface<Method> {};

TEST_P(LittleHumanTest, AnswersQuestionsSearchesAndLetsThePartyGoOn) {
    StartRun({PlaceOf(GetParam())});
    ASSERT_TRUE(Reach(State::MenuSelect));
    // The talk gets the box that a story has used.
    Dialogue().Push(5, "Hello")->Close();
    ASSERT_NO_FATAL_FAILURE(Talk());
    EXPECT_EQ(Dungeon().state(), State::LittleHumanView);
    const auto greeting = Rows();

    // The second button asks a question, whose answer opens in a box on top of the greeting.
    Tap(Dialogue().Peek()->menuButtons.at(1));
    EXPECT_EQ(Dialogue().DialogCount(), 2);
    Choose(Choice::Close);
    // Closing the answer uncovers the greeting with its rows unchanged.
    EXPECT_EQ(Rows(), greeting);

    Choose(Choice::Find);
    // Declining must leave the menu usable, as the loop below chooses the search again.
    Answer(/*yes=*/false);
    // Until something turns up: its panel must be there to be closed.
    const auto piecesBefore = CurrentRun().equipItems.size();
    // A search may find nothing, so it is repeated up to 30 times until the bag has grown.
    for (int search = 0; search < 30 && CurrentRun().equipItems.size() == piecesBefore; ++search) {
        Choose(Choice::Find);
        Answer();
        ASSERT_TRUE(Reach(State::Search, 1));
        RunSeconds(2.5f);
        Shot("search");
        const Ref<Button> close = Dungeon().panelBattle->panelGetItem->closeButton;
        for (int second = 0; second < 60 && Dungeon().state() != State::LittleHumanView; ++second) {
            // The close button can be tapped only while the panel is open and uncovered. A search
            // without a find returns to the talk with no tap.
            if (pointer::CanReach(close->GetObject())) pointer::Tap(close);
            RunSeconds(1);
        }
        ASSERT_EQ(Dungeon().state(), State::LittleHumanView);
    }
    EXPECT_GT(CurrentRun().equipItems.size(), piecesBefore);

    // This time the greeting itself is closed, which ends the talk and gives the spot's menu back.
    Choose(Choice::Close);
    EXPECT_EQ(Dungeon().state(), State::MenuSelect);
    Tap(Dungeon().panelBattle->panelNaviMenu->buttons.back());
    EXPECT_TRUE(Reach(State::Moving));
}

INSTANTIATE_TEST_SUITE_P(Rooms, LittleHumanTest, testing::Values(Method::Rest, Method::Village));

TEST_F(DialogueTest, ARunGivenUpDuringAStoryLeavesNothingOfItOnTheScreen) {
    constexpr int kOldGnarlsLair = 9;
    StartRun({BattleAt(kOldGnarlsLair)});
    ASSERT_TRUE(Await(UIDialogBox::State::LineStop));
    // Leaves while a line of the story is waiting for a tap. The box and the skip button must both
    // go, since the title has no use for either.
    Dungeon().GoTitle();
    ASSERT_TRUE(Reach(State::Title));
    EXPECT_EQ(Dialogue().DialogCount(), 0);
    EXPECT_FALSE(Dialogue().skipButton->IsActiveAndEnabled());
}

TEST_F(DialogueTest, ALittleHumanPopsUpBesideAHeroAndThenShowsItsName) {
    StartRun({PlaceOf(Method::Store, {1})});
    ASSERT_TRUE(Reach(State::MenuSelect));
    const Ref<BattleCharacter> hero = Dungeon().characters.at(1);
    const auto human = GameDataManager::Instance().CreateLittleHuman(1)->GetComponent<LittleHuman>();
    human->Show(hero);
    // The name is still hidden after half a second and visible after one and a half, so it comes
    // after the pop-up.
    RunSeconds(0.5f);
    EXPECT_FALSE(human->nameText->IsActiveAndEnabled());
    RunSeconds(1);
    Shot("human_shown");
    EXPECT_TRUE(human->nameText->IsActiveAndEnabled());

    const Ref<Transform> figure = human->GetTransform();
    // The figure stands 1.8 to one side and 1.2 along the other axis, about 2.16 away. Going that
    // far along its own facing must end at the hero, which proves both the distance and the turn.
    const Vec3 ahead = figure->Position() + figure->Forward() * std::hypot(1.8f, 1.2f);
    EXPECT_LT(Distance(ahead, hero->GetTransform()->Position()), 0.1f);
    // The growth of the pop-up has finished at full size.
    EXPECT_EQ(figure->LocalScale().x, 1);
}

TEST_F(GameTest, ThePlainTypewriterBreaksItsRowsBeforehandAndTurnsItsPagesOnAPress) {
    const auto printer = Spawn(R"(
base: /ui/kit/canvas
children:
  Words: {rect: {size: [200, 200]}, Label: {fontSize: 40, raycastTarget: true}, DialogTextPrint: {touchMark: Mark}}
  Mark: {rect: {}}
)")
                             ->GetComponentInChildren<DialogTextPrint>();
    const auto label = printer->GetComponent<Label>();
    bool isDone = false;
    // The slash parts two pages. With no wait after the last page, the callback runs without a
    // third press.
    printer->Print("lantern lantern/등불", /*waitAfterLastPage=*/false, [&] { isDone = true; });
    // At this moment three letters are out. The first word stands alone in its row from the start,
    // because breaks are set before typing.
    RunSeconds(0.35f);
    EXPECT_EQ(label->Text(), "lan");

    pointer::Tap(printer->GetObject());
    RunSeconds(0.5f);
    // The first press completes the page, with the blank between the words replaced by a line
    // break, and shows the touch mark. The second press turns the page.
    EXPECT_EQ(label->Text(), "lantern\nlantern");
    EXPECT_TRUE(printer->touchMark->IsActiveSelf());

    pointer::Tap(printer->GetObject());
    EXPECT_TRUE(RunUntil([&] { return isDone; }, 1));
    EXPECT_EQ(label->Text(), "등불");
}

TEST_F(DialogueTest, AKillDuringATalkComesBackToTheSpotMenu) {
    StartRun({PlaceOf(Method::Village)});
    ASSERT_NO_FATAL_FAILURE(Talk());
    PauseAndReboot();
    ASSERT_NO_FATAL_FAILURE(Talk());
    // The talk that was cut off is not restored next to the new one, which would make two boxes.
    EXPECT_EQ(Dialogue().DialogCount(), 1);
}

}  // namespace
}  // namespace game
