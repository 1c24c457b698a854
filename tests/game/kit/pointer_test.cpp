/*
 * Drives the UI controls with simulated pointer and keyboard input and checks which handlers run
 * and what state the controls end in. Each test spawns a canvas from a text layout and finds its
 * elements by name. Button clicks, toggle changes, field edits and Grabber's events go into the
 * fixture's log, so one ElementsAre checks the events and their order. Tests that feed Input
 * directly call RunFrames before they look at the outcome.
 */
#include "engine/scene/input.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/input_field.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_element.h"
#include "support/engine/ui_test.h"

namespace engine {
namespace {

using testing::ElementsAre;

/// Takes the touch over when a held pointer slides onto it, as a card in a fan does.
class Grabber : public Component, public PressHandler, public DragHandler, public HoverHandler {
public:
    void OnPointerEnter(PointerEvent& event) override {
        Note("enter");
        // pressObject is set only while a pointer is held down, so plain hovering changes nothing.
        // Overwriting the event's fields sends the later drag and release here and no longer to
        // the object first pressed.
        if (event.pressObject) event.pressObject = event.dragObject = GetObject();
    }
    void OnPointerLeave(PointerEvent&) override { Note("leave"); }
    void OnPress(PointerEvent&) override { Note("press"); }
    void OnRelease(PointerEvent&) override { Note("release"); }
    void OnDrag(PointerEvent& event) override {
        Note("drag");
        // Clearing enterObject as well means that not even a leave is delivered afterwards.
        if (letsGo) event.enterObject = event.pressObject = event.dragObject = nullptr;
    }

    // Must be set before the first event, since Note writes through it unchecked.
    std::vector<std::string>* log = nullptr;
    bool letsGo = false;

private:
    void Note(const std::string& what) { log->push_back(GetObject()->Name() + " " + what); }
};

class PointerTest : public UITest {
protected:
    Vec2 At(std::string_view name) const { return Get(name)->ScreenCenter(); }
    void LogClicks(const std::string& name) {
        // The name is captured by copy, as the parameter is gone by the time of a click.
        Get<Button>(name)->onClick.Subscribe(root, [this, name] { log.push_back(name); });
    }

    std::vector<std::string> log;
};

TEST_F(PointerTest, APopupIsOpenedFilledInScrolledAndClosedByHand) {
    SpawnCanvas(R"({
        Open: {base: /ui/kit/primary_button, with: {onClick: {call: Button.OpenElement, argument: Form}}},
        Form: {base: /ui/kit/popup, with: {content: {
            Name: {base: /ui/kit/input, rect: {anchor: Top}},
            Volume: {base: /ui/kit/slider, rect: {anchor: Bottom}},
            List: {base: /ui/kit/scroll_list, rect: {size: [600, 250]}, with: {items: {
                A: {base: /ui/kit/cell}, B: {base: /ui/kit/cell}, C: {base: /ui/kit/cell}, D: {base: /ui/kit/cell}}}}}}}})");
    // A is logged to show that the drag which starts on it below scrolls the list and doesn't
    // click.
    LogClicks("A");
    LogClicks("D");
    pointer::Tap(Get("Open"));
    RunSeconds(0.5f);
    // The open popup covers the button that opened it.
    EXPECT_FALSE(pointer::CanReach(Get("Open")->GetObject()));

    pointer::Tap(Get("Name"));
    pointer::Type("Ash");
    // Pulls far beyond the end of the slider, whose value must stop at 1. Pressing the handle also
    // takes the focus from the input field, so the "!" that follows isn't added to the name.
    pointer::Drag(At("Handle"), At("Handle") + Vec2{900, 0});
    pointer::Type("!");
    EXPECT_EQ(Get<InputField>("Name")->Text(), "Ash");
    EXPECT_EQ(Get<Slider>("Volume")->GetValue(), 1);

    // The list is too low for its four cells, so the last one is out of reach until it is
    // scrolled.
    EXPECT_FALSE(pointer::CanReach(Get("D")->GetObject()));
    pointer::Drag(At("A"), At("A") + Vec2{0, 300});
    // Gives the scrolling time to settle, as the offset is then compared exactly.
    RunSeconds(1);
    EXPECT_EQ(Get<ScrollView>("List")->Offset(), Get<ScrollView>("List")->MaxOffset());
    pointer::Tap(Get("D"));
    EXPECT_THAT(log, ElementsAre("D"));

    App().GetInput().Wheel(At("List"), 10);
    RunFrames();
    EXPECT_TRUE(pointer::CanReach(Get("A")->GetObject()));
    Get<ScrollView>("List")->Reveal(Get("D"));
    EXPECT_TRUE(pointer::CanReach(Get("D")->GetObject()));

    pointer::Back();
    RunSeconds(0.5f);
    EXPECT_TRUE(pointer::CanReach(Get("Open")->GetObject()));
    EXPECT_FALSE(EventSystem::IsOverUI({5, 5}));
}

TEST_F(PointerTest, AButtonAnswersOnlyAWholeTapWhileItIsOn) {
    SpawnCanvas("{Group: {rect: {}, CanvasGroup: {}, children: {Go: {base: /ui/kit/primary_button}}}}");
    LogClicks("Go");
    // Pressing on the button and letting go elsewhere is no click, and neither is the reverse.
    pointer::Drag(At("Go"), {5, 5});
    pointer::Drag({5, 5}, At("Go"));
    Get<Button>("Go")->interactable = false;
    pointer::Tap(At("Go"));
    Get<Button>("Go")->interactable = true;
    Get<CanvasGroup>("Group")->interactable = false;
    pointer::Tap(At("Go"));
    // A button that is switched off still counts as UI under the pointer.
    EXPECT_TRUE(EventSystem::IsPointerOverUI());
    EXPECT_THAT(log, ElementsAre());

    Get<CanvasGroup>("Group")->interactable = true;
    App().GetInput().PointerDown(At("Go"));
    // The finger may wander a little, as long as it lets go on the button.
    App().GetInput().PointerUp(At("Go") + Vec2{30, 0});
    RunFrames();
    EXPECT_THAT(log, ElementsAre("Go"));
}

TEST_F(PointerTest, AHandlerRedirectsOrDropsTheTouch) {
    SpawnCanvas("{A: {rect: {position: [-100, 0]}, Image: {}}, B: {rect: {position: [100, 0]}, Image: {}}}");
    for (const char* name : {"A", "B"}) Get(name)->GetObject()->AddComponent<Grabber>()->log = &log;
    pointer::Drag(At("A"), At("B"), 1);
    // A gets no release: B took the press over on entering, so the drag and the release go to B.
    EXPECT_THAT(log, ElementsAre("A enter", "A press", "A leave", "B enter", "B drag", "B release", "B leave"));

    log.clear();
    Get<Grabber>("A")->letsGo = true;
    pointer::Drag(At("A"), At("A") + Vec2{0, 20}, 1);
    // Neither a release nor a leave follows once the handler has dropped the touch.
    EXPECT_THAT(log, ElementsAre("A enter", "A press", "A drag"));
}

TEST_F(PointerTest, OneTabOfAGroupIsAlwaysOn) {
    SpawnCanvas(R"({Tabs: {rect: {}, RowLayout: {}, ToggleGroup: {}, children: {
        A: {base: /ui/kit/tab, with: {group: Tabs, isOn: true}}, B: {base: /ui/kit/tab, with: {group: Tabs}}}}})");
    for (const std::string name : {"A", "B"}) {
        Get<Toggle>(name)->onValueChanged.Subscribe(root,
                                                    [this, name](bool on) { log.push_back(name + (on ? "+" : "-")); });
    }
    pointer::Tap(Get("B"));
    pointer::Tap(Get("B"));
    // The tab that goes off reports before the one that comes on, and the second tap on B changes
    // nothing.
    EXPECT_THAT(log, ElementsAre("A-", "B+"));
    EXPECT_FALSE(Get<Toggle>("A")->whenOn->IsActiveSelf());
}

TEST_F(PointerTest, AnInputFieldComposesEditsAndLimitsByCharacter) {
    SpawnCanvas("{Name: {base: /ui/kit/input, with: {limit: 3}}}");
    const Ref<InputField> field = Get<InputField>("Name");
    field->onValueChanged.Subscribe(root, [this](const std::string& text) { log.push_back(text); });
    pointer::Tap(field);

    Input& input = App().GetInput();
    // Composed text shows at once, and the next composition replaces it. Backspace during a
    // composition leaves the field alone, and committing the same syllable reports no change.
    input.Compose("하");
    input.Compose("한");
    input.PressKey(Key::Backspace);
    input.Type("한");
    input.Compose("");
    // The line break is dropped, and the limit of three counts characters, not bytes, so the last
    // syllable no longer fits. Left and Backspace then remove the middle one, and the next
    // composition starts in its place.
    input.Type("글\n이름");
    input.PressKey(Key::Left);
    input.PressKey(Key::Backspace);
    input.Compose("복");
    RunFrames();
    EXPECT_THAT(log, ElementsAre("하", "한", "한글이", "한이", "한복이"));

    // A tap elsewhere ends the editing but keeps the syllable still being composed.
    pointer::Tap(Vec2{5, 5});
    EXPECT_EQ(field->Text(), "한복이");
    EXPECT_FALSE(input.wantsText);
}

}  // namespace
}  // namespace engine
