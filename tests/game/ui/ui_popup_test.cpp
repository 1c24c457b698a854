/*
 * Opens popups, the shared alert box and a page, and checks what they do to the dungeon's state
 * stack, its camera and the back key. A popup that opens over a dungeon puts Popup on top of the
 * stack and takes it off when its closing has ended. Notify, AskYesNo and direct calls all go
 * through the one box that Box() returns, so a later message can take over an earlier one.
 * Openings and closings take time, which is why the tests call Settle between steps, or leave it
 * out to look at the middle of one.
 */
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "game/dungeon/dungeon_manager.h"
#include "game/ui/ui_page.h"
#include "game/ui/ui_popup_alert_box.h"
#include "support/engine/pointer_driver.h"
#include "support/game_test.h"

namespace game {

class UIPopupSample : public UIPopupOf<UIPopupSample> {};
REGISTER_TYPE(UIPopupSample, UIPopup)

namespace {

using testing::ElementsAre;
using Result = UIPopupAlertBox::Result;
using enum DungeonState;

class PopupTest : public GameTest {
public:
    static void Settle() { RunSeconds(0.5f); }
    static Ref<UIPopupAlertBox> Box() { return UIPopupAlertBox::Popup(); }
    static void Press(Ref<Button> button) {
        Settle();
        pointer::Tap(button);
        Settle();
    }

    // The fields become the value of UIPopupSample in the document, so they must be a whole map,
    // braces included.
    Ref<UIPopupSample> AddPopup(const std::string& fields = "{}") {
        Spawn("{base: /ui/widgets/dialog, with: {element: PopupSample}, UIPopupSample: " + fields + "}");
        RunFrames();
        return UIPopupSample::Popup();
    }

    /// A dungeon controller that only keeps its states and its camera.
    static DungeonManager& AddDungeon() {
        auto& dungeon = DungeonManager::Instance();
        dungeon.SetEnabled(false);
        dungeon.stateStack = {Turn};
        dungeon.mainCamera = Object::Create("Camera")->AddComponent<Camera>();
        return dungeon;
    }
};

TEST_F(PopupTest, AFullScreenPopupHoldsTheDungeonAndHidesItOnlyWhileFullyShown) {
    EXPECT_FALSE(UIPopupSample::Popup());
    const auto& dungeon = AddDungeon();
    const auto camera = dungeon.mainCamera->GetObject();
    const auto popup = AddPopup("{useBackspace: false}");
    int ends = 0;
    popup->onEnd = [&] { ++ends; };

    popup->Open();
    EXPECT_TRUE(camera->IsActiveSelf());
    Settle();
    EXPECT_FALSE(camera->IsActiveSelf());

    // No Settle comes before the next two checks: the camera must be back as soon as the closing
    // begins, while Popup leaves the stack, and onEnd runs, only when it is over.
    pointer::Back();
    EXPECT_TRUE(camera->IsActiveSelf());
    EXPECT_THAT(dungeon.stateStack, ElementsAre(Turn, Popup));
    Settle();
    EXPECT_THAT(dungeon.stateStack, ElementsAre(Turn));
    EXPECT_EQ(ends, 1);
}

TEST_F(PopupTest, ABoxOpenedBeforeTheWorldExistedPopsNothing) {
    Notify("Early");
    EXPECT_FALSE(DungeonManager::IsInstance());
    auto& dungeon = AddDungeon();
    // This entry stands for somebody else's popup. The box opened before there was a stack to push
    // to, so a pop on closing would take this entry and leave Turn alone.
    dungeon.stateStack.push_back(Popup);
    Press(Box()->okButton);
    EXPECT_THAT(dungeon.stateStack, ElementsAre(Turn, Popup));
}

TEST_F(PopupTest, ANoticeIgnoresTheBackKeyAndClosesOnlyItself) {
    const auto popup = AddPopup();
    popup->Open();
    Box()->Open("Not enough coins", "OK");
    Settle();
    pointer::Back();
    EXPECT_TRUE(Box()->IsOpen());

    Press(Box()->okButton);
    EXPECT_EQ(Box()->state, UIPopup::State::ExitEnd);
    EXPECT_TRUE(popup->IsOpen());
    pointer::Back();
    EXPECT_FALSE(popup->IsOpen());
}

TEST_F(PopupTest, AQuestionIsAnsweredOnceEvenWhilePausedAndItsAnswerMayOpenTheNextNotice) {
    Time::SetScale(0);
    std::vector<std::string> answers;
    const auto ask = [&] {
        // Both callbacks run after ask has returned, so they may refer to answers, which lives as
        // long as the test, but not to locals of ask.
        const auto onYes = [&] {
            answers.push_back("yes");
            Notify("Done");
        };
        AskYesNo("Sure?", "확인", "아니오", onYes, [&] { answers.push_back("no"); });
    };
    ask();
    Settle();
    pointer::Tap(Box()->noButton);
    // The box is already closing with its "no" when this tap lands on the other button. If it
    // counted, the answers would be no, yes, yes.
    pointer::Tap(pointer::ScreenPointOf(Box()->yesButton->GetObject()));
    Settle();
    ask();
    Press(Box()->yesButton);

    EXPECT_THAT(answers, ElementsAre("no", "yes"));
    // Notify ran inside the question's own callback and reused its box, so the question's closing
    // must not take the notice with it.
    EXPECT_EQ(Box()->messageText->Text(), "Done");
    Press(Box()->okButton);
    EXPECT_FALSE(Box()->IsOpen());
}

TEST_F(PopupTest, TheBoxStaysForItsCallbackAndALaterMessageTakesItOver) {
    std::vector<Result> results;
    Box()->OpenYesNo("Link?", "Link", "No", [&](Ref<UIPopupAlertBox> box, Result result) {
        results.push_back(result);
        box->MessageMode("Linking");
    });
    Press(Box()->yesButton);
    EXPECT_TRUE(Box()->IsOpen());
    EXPECT_FALSE(Box()->GetComponentInChildren<Button>());

    Box()->PopupMode("Linked", "OK");
    Press(Box()->okButton);
    EXPECT_FALSE(Box()->IsOpen());
    EXPECT_THAT(results, ElementsAre(Result::Yes));
}

TEST_F(PopupTest, APageShowsItsBackgroundAndReportsOnlyTheShowingThatAsked) {
    const auto background = Spawn("{base: /ui/kit/overlay, with: {element: PageBackground, category: Pelltwig}}");
    const auto page = Spawn("{base: /ui/kit/screen, UIPage: {}}");
    RunFrames();
    int closings = 0;
    page->GetComponent<UIPage>()->Show(true, [&] { ++closings; });
    EXPECT_TRUE(background->GetComponent<UIElement>()->IsVisible());
    pointer::Back();
    // This second showing asks for no report. Had the page kept the callback of the first,
    // closings would reach 2.
    page->GetComponent<UIElement>()->Open();
    pointer::Back();
    EXPECT_EQ(closings, 1);
    EXPECT_FALSE(background->GetComponent<UIElement>()->IsVisible());
}

}  // namespace
}  // namespace game
