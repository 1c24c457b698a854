/*
 * Exercises two kinds of on-screen notice by spawning their layouts and reading back positions,
 * sizes and texts. Plain lines are printed, aged by running game time and checked until gone.
 * Alarm boxes go through AlarmTest, where Raise queues them and Shown lets them settle before
 * telling what stands where.
 */
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "game/dungeon/panels/ui_notice_message.h"
#include "game/dungeon/panels/ui_situation_alram_panel.h"
#include "support/engine/pointer_driver.h"
#include "support/game_test.h"

namespace game {
namespace {

using testing::ElementsAre;

TEST_F(GameTest, NoticeLinesPushOneAnotherUpAndFadeOnGameTime) {
    const auto notice = Spawn("{base: /ui/kit/canvas, children: {Notice: {base: /ui/dungeon/notice}}}")
                            ->GetComponentInChildren<UINoticeMessage>();
    for (int i = 0; i < 5; ++i) notice->Print("Not enough AP");
    RunSeconds(1);
    std::vector<float> ys, heights;
    for (const auto& message : notice->messages) {
        ys.push_back(RectOf(message.messageText)->AnchoredPosition().y);
        heights.push_back(RectOf(message.messageText)->Height());
    }
    // The five lines share one text, so the heights differ by place in the list: the one at 0 is
    // 90 tall, the next 75, the others 50.
    EXPECT_THAT(ys, ElementsAre(290, 230, 170, 90, 0));
    EXPECT_THAT(heights, ElementsAre(50, 50, 50, 75, 90));

    // At scale 0 the 300 frames must not age the lines; they go only once scaled time runs again.
    Time::SetScale(0);
    RunFrames(300);
    EXPECT_EQ(notice->messages.size(), 5u);
    Time::SetScale(1);
    RunSeconds(2.5f);
    EXPECT_TRUE(notice->messages.empty());
    EXPECT_FALSE(notice->GetComponentInChildren<Label>());
}

class AlarmTest : public GameTest {
public:
    void Raise(std::initializer_list<const char*> titles) {
        for (const char* title : titles) panel->ShowAlram(AlramKind::Achievement, title, "");
    }

    /// From the top, each with the place it stands in.
    std::vector<std::string> Shown() {
        RunSeconds(1.5f);
        std::vector<std::string> shown;
        for (const auto& box : panel->boxes) {
            const Vec2 at = RectOf(box)->AnchoredPosition();
            // A settled box has x 0 and y of minus its place times `space`, so the third gives 0 +
            // 2 = 2. A box still off to the side would spoil the number.
            shown.push_back(FormatText("{0}@{1}", box->titleText->Text(), RoundToInt(at.x - at.y / panel->space)));
        }
        return shown;
    }

    Ref<UISituationAlramPanel> panel = Spawn("base: /ui/dungeon/alarms")->GetComponent<UISituationAlramPanel>();
};

TEST_F(AlarmTest, AFourthPushesTheOldestOutAndClosingOneClosesTheGap) {
    Raise({"a", "b", "c", "d"});
    EXPECT_EQ(panel->boxes.size(), 1u) << "they come in one at a time";
    EXPECT_THAT(Shown(), ElementsAre("d@0", "c@1", "b@2"));

    // Index 1 is "c", so "b" must move from place 2 to place 1.
    pointer::Tap(panel->boxes[1]->GetTransform()->FindDescendant("Close"));
    EXPECT_THAT(Shown(), ElementsAre("d@0", "b@1"));
}

TEST_F(AlarmTest, ClosingABoxOnItsWayInDoesNotHoldUpTheOthers) {
    Raise({"a", "b", "c"});
    // Only "a" has entered by now, and it is closed before any time has run.
    panel->boxes.front()->CBButtonClose();
    EXPECT_THAT(Shown(), ElementsAre("c@0", "b@1"));
}

TEST_F(AlarmTest, ARowWithoutAHelpPageOnlyClosesWhenTapped) {
    panel->ShowAlram(12, {"Fire", "Fire", 150});
    EXPECT_THAT(Shown(), ElementsAre("#In tune@0"));
    EXPECT_THAT(panel->boxes[0]->informationText->Text(), testing::HasSubstr("150%"));
    pointer::Tap(panel->boxes[0]->GetComponentInChildren<Button>());
    EXPECT_THAT(Shown(), ElementsAre());
}

}  // namespace
}  // namespace game
