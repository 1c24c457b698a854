/*
 * Drives two popups, built from one base, through opening, closing and the back stack. The fixture
 * turns the first popup's four transition events into characters of one string, so a test checks
 * their order and pairing with a single comparison. Tests step frames or seconds to land inside or
 * past an animation.
 */
#include "engine/ui/ui_history.h"
#include "support/engine/ui_test.h"

namespace engine {
namespace {

class UIElementTest : public UITest {
protected:
    UIElementTest() {
        SpawnCanvas("{First: {base: /ui/kit/popup}, Second: {base: /ui/kit/popup}}");
        first = history.Find("First", "CORVEL");
        second = history.Find("Second", "CORVEL");
        first->onEnterStart.Subscribe(root, [this] { events += "("; });
        first->onEnterEnd.Subscribe(root, [this] { events += "+"; });
        first->onExitStart.Subscribe(root, [this] { events += "-"; });
        first->onExitEnd.Subscribe(root, [this] { events += ")"; });
    }

    static Ref<Object> CloseButton(Ref<UIElement> element) {
        return element->GetTransform()->FindDescendant("Close")->GetObject();
    }

    UIHistory& history = UIHistory::Get();
    Ref<UIElement> first;
    Ref<UIElement> second;
    std::string events;
};

TEST_F(UIElementTest, ShowingTwiceIsOneShowingEvenWhileTimeStandsStill) {
    // The scaled clock stands still from here, so "+" and ")" can arrive only if the animations
    // run on unscaled time.
    Time::SetScale(0);
    first->Open();
    first->Open();
    EXPECT_EQ(events, "(");
    RunSeconds(0.5f);
    first->Open();
    pointer::Back();
    EXPECT_FALSE(history.Top());
    RunSeconds(0.5f);
    EXPECT_EQ(events, "(+-)");
    EXPECT_FALSE(first->GetObject()->IsActiveSelf());
}

TEST_F(UIElementTest, InterruptedAnimationsKeepTheEventsPairedAndThePoseIntact) {
    first->Open();
    // Three frames end inside the animation. The broken-off entry must still report "+" before
    // "-", and the broken-off exit ")" before the next "(".
    RunFrames(3);
    history.Back();
    RunFrames(3);
    first->Open();
    RunSeconds(0.5f);
    EXPECT_EQ(events, "(+-)(+");
    EXPECT_EQ(first->body->LocalScale(), Vec3::One());
    EXPECT_TRUE(pointer::CanReach(CloseButton(first)));
}

TEST_F(UIElementTest, TheLastOpenedIsInFrontAndADoubleTapClosesOnlyIt) {
    second->ShowWithHistory(/*instant=*/true);
    first->ShowWithHistory(/*instant=*/true);
    // Read while the popup is still open, so that the second tap can repeat the same screen point
    // after the button has gone.
    const Vec2 close = pointer::ScreenPointOf(CloseButton(first));
    pointer::Tap(CloseButton(first));
    pointer::Tap(close);
    EXPECT_FALSE(first->IsVisible());
    EXPECT_TRUE(second->IsVisible());
}

TEST_F(UIElementTest, TheBackLockCounts) {
    first->Open();
    second->Open();
    // An enable with no lock held must not count below zero: 0, 1, 2, 1 leaves back locked,
    // whereas -1, 0, 1, 0 would let the step through.
    history.EnableBack();
    history.DisableBack();
    history.DisableBack();
    history.EnableBack();
    pointer::Back();
    EXPECT_EQ(history.Top(), second);

    history.DisableBack();
    history.EnableBackByForce();
    pointer::Back();
    EXPECT_EQ(history.Top(), first);
}

TEST_F(UIElementTest, WhatIsHiddenDirectlyOrDestroyedCostsNoStepBack) {
    first->Open();
    second->Open();
    second->Hide();
    EXPECT_EQ(history.Top(), first);

    second->Open();
    Destroy(second->GetObject());
    RunFrames();
    pointer::Back();
    EXPECT_FALSE(first->IsVisible());
}

}  // namespace
}  // namespace engine
