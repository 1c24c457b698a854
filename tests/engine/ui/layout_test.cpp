/*
 * Spawns canvases from text and compares the rectangles their elements end up with against
 * hand-worked ones, given as left, bottom, width and height in canvas units from the bottom left.
 * The cases go from plain anchors and reparenting through camera canvases to row, grid and nested
 * column layouts. After a change the tests run frames before reading again, since layout follows
 * in the frame. An element that states no size is 100 by 100.
 */
#include "engine/ui/layout.h"

#include "engine/render/camera.h"
#include "engine/ui/label.h"
#include "support/engine/ui_test.h"

namespace engine {
namespace {

using testing::ElementsAre;
using LayoutTest = UITest;

TEST_F(LayoutTest, AnchorsFollowTheShapeOfTheScreen) {
    SpawnCanvas(R"({
        Corner: {rect: {anchor: TopRight, size: [200, 100], margin: [10, 20]}},
        Strip: {rect: {anchor: FillBottom, size: [0, 50], margin: [10, 5, 30, 0]},
                children: {Half: {rect: {anchors: [0.5, 0, 1, 1]}}}}})");
    // On a canvas of 1920 by 1080, Corner starts at 1920 - 10 - 200 = 1710 and 1080 - 20 - 100 =
    // 960. Strip is 1920 - 10 - 30 = 1880 wide, and Half takes the right 940 of it.
    EXPECT_THAT(Place("Corner"), ElementsAre(1710, 960, 200, 100));
    EXPECT_THAT(Place("Half"), ElementsAre(950, 5, 940, 50));

    // A screen narrower than 16:9 keeps the 1920 units of width and grows in height, here to 1440.
    // The wider one below keeps the height of 1080 and grows to 2400 across.
    App().SetScreenSize({1024, 768});
    RunFrames();
    EXPECT_THAT(Place("Corner"), ElementsAre(1710, 1320, 200, 100));

    App().SetScreenSize({1600, 720});
    RunFrames();
    EXPECT_THAT(Place("Corner"), ElementsAre(2190, 960, 200, 100));
    EXPECT_THAT(Place("Half"), ElementsAre(1190, 5, 1180, 50));
}

TEST_F(LayoutTest, ReparentingKeepsEitherThePlaceOrTheAnchoredPosition) {
    SpawnCanvas("{Box: {rect: {anchor: BottomLeft, size: 400}}, Item: {rect: {position: [10, 0]}}}");
    const auto before = Place("Item");
    Get("Item")->SetParent(Get("Box"), /*keepWorldPose=*/true);
    EXPECT_EQ(Place("Item"), before);
    // The item's centre is at 960 + 10 = 970 and that of the box at 200, which leaves 770.
    EXPECT_NEAR(Get("Item")->AnchoredPosition().x, 770, 0.01f);

    // The anchored position (770, 340) is kept and now counts from the canvas centre: 960 + 770 -
    // 50 = 1680 and 540 + 340 - 50 = 830.
    Get("Item")->SetParent(root->GetTransform(), /*keepWorldPose=*/false);
    EXPECT_THAT(Place("Item"), ElementsAre(1680, 830, 100, 100));
}

TEST_F(LayoutTest, ACameraCanvasCoversTheScreenWhereverItsCameraGoes) {
    for (const std::string orthographic : {"true", "false"}) {
        root = Spawn(R"({children: {Eye: {Camera: {orthographic: )" + orthographic + R"(}},
            Screen: {base: /ui/kit/canvas, Canvas: {mode: Camera, camera: Eye},
                     children: {Corner: {rect: {anchor: BottomLeft, size: 300}, Button: {}}}}}})");
        // The camera moves after the canvas was spawned, so the canvas has to follow it to keep
        // covering the screen.
        Get<Transform>("Eye")->SetPosition({3, 4, 5});
        Get<Transform>("Eye")->SetEulerAngles({20, 70, 0});
        RunFrames();
        // One screen pixel is 1.5 canvas units here: the corner's centre at 150 units shows at
        // pixel 100, and pixel 200 is 300 units in.
        EXPECT_LT(Distance(Get("Corner")->ScreenCenter(), {100, 100}), 0.1f);
        EXPECT_LT(Distance(Get("Corner")->ScreenToLocal({200, 100}), {300, 150}), 0.1f);
        EXPECT_TRUE(pointer::CanReach(Get("Corner")->GetObject()));
    }
}

TEST_F(LayoutTest, ARowSharesWhatIsLeftAndFollowsItsChildren) {
    SpawnCanvas(
        R"({Row: {rect: {anchor: BottomLeft, size: [600, 100]}, RowLayout: {spacing: 10, padding: 5, stretch: true},
        children: {A: {rect: {}}, B: {rect: {}, LayoutElement: {flexible: 1}}, C: {rect: {size: 50}},
                   Ignored: {rect: {anchor: Fill}, LayoutElement: {ignore: true}}}}})");
    // Inside the padding 590 is left; A, C and two gaps take 100 + 50 + 20, so B gets 420. The
    // ignored child uses up neither room nor a gap.
    EXPECT_THAT(Place("B"), ElementsAre(115, 5, 420, 90));
    EXPECT_THAT(Place("Ignored"), ElementsAre(0, 0, 600, 100));

    Get("A")->GetObject()->SetActive(false);
    RunFrames();
    // Without A one gap goes too: 590 - 50 - 10 = 530.
    EXPECT_THAT(Place("B"), ElementsAre(5, 5, 530, 90));

    Get("C")->SetAsFirstSibling();
    RunFrames();
    EXPECT_THAT(Place("B"), ElementsAre(65, 5, 530, 90));
}

TEST_F(LayoutTest, AGridWrapsAndGrowsDownwards) {
    SpawnCanvas(
        R"({Grid: {rect: {anchor: TopLeft, size: 330}, GridLayout: {spacing: 10, align: TopLeft, fitHeight: true},
        children: {A: {rect: {}}, B: {rect: {}}, C: {rect: {}}, D: {rect: {}}}}})");
    // Three cells and two gaps need 320 of the 330, so D wraps to a second row 110 lower, and the
    // height becomes 2 * 100 + 10.
    EXPECT_THAT(Place("C"), ElementsAre(220, 980, 100, 100));
    EXPECT_THAT(Place("D"), ElementsAre(0, 870, 100, 100));
    EXPECT_EQ(Get("Grid")->Height(), 210);

    Destroy(Get("A")->GetObject());
    RunFrames(2);
    EXPECT_EQ(Get("Grid")->Height(), 100);
}

TEST_F(LayoutTest, LongerTextPushesNestedLayoutsOpenWithinTheFrame) {
    SpawnCanvas(R"({Outer: {rect: {size: 300}, ColumnLayout: {stretch: true, fitHeight: true, padding: 10}, children: {
        Inner: {rect: {}, ColumnLayout: {stretch: true, fitHeight: true}, children: {
            Text: {rect: {}, Label: {text: one, fontSize: 50, wrap: true}, SizeFitter: {height: true}}}},
        Below: {rect: {}}}}})");
    EXPECT_NEAR(Get("Outer")->Height(), 180, 0.1f);

    // The text goes from one line of 60 to three, so the outer height goes from 20 + 60 + 100 to
    // 20 + 180 + 100. A single frame has to carry that from the label through the inner column to
    // the outer one.
    Get<Label>("Text")->SetText("seventeen eighteen nineteen");
    RunFrames();
    EXPECT_NEAR(Get("Outer")->Height(), 300, 0.1f);
    EXPECT_EQ(Place("Below")[1] + 100, Place("Text")[1]);
}

}  // namespace
}  // namespace engine
