/*
 * Builds widgets from their documents on a fresh canvas and checks the text, size and position
 * they end with. Add returns the wanted component after some frames have run, so the widget has
 * started before it is used. Several tests interrupt a running change with a newer one and then
 * wait, because an old animation that is still alive would overwrite the result only later. The
 * picture test also adds its own documents and pool, since stamps and image groups reuse the same
 * objects.
 */
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "game/core/object_pool.h"
#include "game/ui/ui_bar.h"
#include "game/ui/ui_image_group.h"
#include "game/ui/ui_number.h"
#include "game/ui/ui_stat_box.h"
#include "game/ui/ui_text_box.h"
#include "support/game_test.h"

namespace game {
namespace {

class WidgetTest : public GameTest {
public:
    template <class T>
    Ref<T> Add(const std::string& widget) {
        const auto canvas = Spawn("{base: /ui/kit/canvas, children: {Tooltips: {rect: {}}, Widget: " + widget + "}}");
        RunFrames();
        return canvas->GetComponentInChildren<T>();
    }
};

TEST_F(WidgetTest, ANumberCountsAndAlwaysEndsOnTheNewestValue) {
    const auto number = Add<UINumber>("{base: /ui/widgets/icon_number}");
    number->SetValue(2, false);
    number->SetValue(5);
    // NowValue gives the target at once; the text is what counts up to it.
    EXPECT_EQ(number->NowValue(), 5);
    std::vector<std::string> shown;
    // The text is sampled before each frame and kept when it differs from the last one, so a
    // skipped or repeated number would show in the list.
    for (int frame = 0; frame < 20; ++frame, RunFrames()) {
        if (shown.empty() || shown.back() != number->valueTextMesh->Text())
            shown.push_back(number->valueTextMesh->Text());
    }
    EXPECT_THAT(shown, testing::ElementsAre("2", "3", "4", "5"));

    number->SetValue(900);
    RunSeconds(0.1f);
    // The count towards 900 is still running here and must stop, or it would write over this value
    // during the wait below.
    number->SetValue(123456789, false);
    RunSeconds(0.5f);
    EXPECT_EQ(number->valueTextMesh->Text(), "123,456,789");
    EXPECT_LT(RectOf(number->iconObject)->ScreenRect().Max().x, RectOf(number->valueTextMesh)->ScreenRect().Min().x);
}

TEST_F(WidgetTest, ADecimalNumberCountsThroughFractions) {
    const auto number = Add<UINumberFloat>("{base: /ui/widgets/number_float}");
    number->SetValue(1, false);
    number->SetValue(1.75f);
    RunFrames(4);
    EXPECT_THAT(std::stof(number->valueTextMesh->Text()), testing::AllOf(testing::Gt(1), testing::Lt(1.75f)));
    RunSeconds(0.5f);
    EXPECT_EQ(number->valueTextMesh->Text(), "1.75");
}

TEST_F(WidgetTest, AStatBoxShowsTheUntranslatedKeyAndColoursBadNews) {
    const auto box = Add<UIStatBox>("{base: /ui/widgets/stat_box}");
    box->Setting(EnumDataStat::Armor, "-5%", /*isPositive=*/false);
    EXPECT_EQ(box->statNameText->Text(), "DEF");
    EXPECT_EQ(box->statValueText->color, box->colorNagetive);
    box->Setting(EnumDataStat::Attack, "12");
    EXPECT_EQ(box->statValueText->color, box->colorPositive);
}

TEST_F(WidgetTest, ABarAddsOnlyOnceSetAndStopsAtItsEnd) {
    const auto bar = Add<UIBar>("{base: /ui/widgets/bar}");
    // Without a maximum there is nothing to fill, so the addition is dropped and not saved up for
    // the first SetValue.
    bar->AddValue(5);
    RunSeconds(0.5f);
    EXPECT_EQ(bar->nowValue, 0);

    int fullCount = 0;
    bar->SetValue(80, 100);
    // 80 + 50 would be 130; the bar stops at 100 and reports being full once.
    bar->AddValue(50, [&] { ++fullCount; });
    RunSeconds(0.5f);
    EXPECT_EQ(bar->eggTextMesh->Text(), "100/100");
    EXPECT_EQ(fullCount, 1);

    bar->SetNewValue(10, 100);
    RunFrames(3);
    // Replaces the change to 10 after three frames. The slider must end at 1200 / 3000 = 0.4.
    bar->SetValue(1200, 3000);
    RunSeconds(0.5f);
    EXPECT_EQ(bar->eggTextMesh->Text(), "1,200/3,000");
    EXPECT_FLOAT_EQ(bar->slider->NormalizedValue(), 0.4f);
}

TEST_F(WidgetTest, PooledPicturesAreReplacedAndDoNotCarryTheirLastSize) {
    AddDocument("/test/dot", "{rect: {size: 20}, Image: {}, children: {Eye: {rect: {position: [3, 4]}}}}");
    AddDocument("/test/dots", "{asset: AssetDataImageGroup, images: [{keyId: 1, imageObject: /test/dot}]}");
    ObjectPool::CreatePool(App().GetContent().Load<Object>("/test/dot"), 0);

    const auto stamp = Add<UIImageStamp>("{base: /ui/widgets/stamp, with: {image: /test/dot, scale: 2}}");
    stamp->SampleStamp(3);
    EXPECT_EQ(stamp->GetTransform()->ChildCount(), 3);
    stamp->Stamp(3);
    // Each call replaces the pictures of the one before; if they piled up there would be 3 + 3 + 2
    // = 8 children.
    stamp->Stamp(2);
    ASSERT_EQ(stamp->GetTransform()->ChildCount(), 2);
    // The dot's own 20 times the scale of 2. Scaling what a reused dot was left with would give
    // 80.
    EXPECT_EQ(RectOf(stamp->GetTransform()->Child(0))->Width(), 40);

    const auto group = Add<UIImageGroup>("{base: /ui/widgets/image_group, with: {group: /test/dots, size: 96}}");
    EXPECT_EQ(RectOf(group->SetImage(1))->Width(), 96);
    group->isResettingTransform = false;
    group->anchorName = "Eye";
    // The picture was 96 wide a moment ago. With no resetting by the group it must come back at
    // the dot's own 20.
    EXPECT_EQ(RectOf(group->SetImage(1))->Width(), 20);
    EXPECT_EQ(group->GetTransform()->ChildCount(), 1);
    // The group moves by the opposite of Eye's position, (3, 4), which brings Eye to where the
    // group's origin was.
    EXPECT_EQ(RectOf(group)->AnchoredPosition(), (Vec2{-3, -4}));
    EXPECT_THROW(group->SetImage(2), Error);
}

TEST_F(WidgetTest, ATextBoxFitsItsText) {
    const auto box = Add<UITextBox>("{base: /ui/widgets/text_box, UITextBox: {space: [40, 0]}}");
    const float height = box->Size().y;
    box->SetText("A rather long line of text for so small a box");
    // The width follows the new text plus the 40 of space, while the height stays as it was before
    // SetText.
    EXPECT_EQ(box->Size(), (Vec2{box->GetComponentInChildren<Label>()->PreferredWidth() + 40, height}));
}

TEST_F(WidgetTest, ATooltipOpensAboveItsSubjectAndSurvivesBeingReopenedWhileClosing) {
    const auto subject = RectOf(Add<UINumber>("{base: /ui/widgets/number, rect: {size: 100, position: [200, 50]}}"));
    const auto tooltip = App().GetContent().Load<UITooltip>("/ui/widgets/tooltip")->Create();
    const auto bubble = RectOf(tooltip);
    EXPECT_FALSE(tooltip->GetObject()->IsActiveSelf());

    tooltip->Open(subject, "Armor");
    EXPECT_NEAR(bubble->AnchoredPosition().x, 200, 0.01f);
    // The bubble keeps the subject's x and stands 60 above its y of 50, at 110.
    EXPECT_NEAR(bubble->AnchoredPosition().y, 50 + 60, 0.01f);
    tooltip->Close();
    // Opens again before the closing has had a frame to run. The closing must be called off, or
    // its end would switch the object off or leave it shrunk; the half second waited is longer
    // than the 0.2 that a closing is given below.
    tooltip->Open(subject);
    RunSeconds(0.5f);
    EXPECT_TRUE(tooltip->GetObject()->IsActiveSelf());
    EXPECT_EQ(bubble->LocalScale().x, 1);

    tooltip->Close();
    RunSeconds(0.2f);
    EXPECT_FALSE(tooltip->GetObject()->IsActiveSelf());
}

}  // namespace
}  // namespace game
