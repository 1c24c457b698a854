/*
 * Renders small canvases off screen and reads single pixels back, checks which world canvases
 * submit anything to a draw list, and checks how pictures are found and sized. In the pixel tests
 * Draw spawns the elements over a black background and captures the frame, and At then reads from
 * that capture, so Draw has to come first. The sprite tests need no rendering and ask the picture
 * for its textures directly.
 */
#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/render/offscreen_renderer.h"
#include "engine/render/texture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/picture/picture.h"
#include "support/engine/ui_test.h"

namespace engine {
namespace {

using testing::ElementsAre;

class UIDrawingTest : public UITest {
protected:
    // Half of 1920 by 1080 canvas units each way, so two units make one pixel; At relies on this.
    UIDrawingTest() { App().SetScreenSize({960, 540}); }

    void Draw(const std::string& children) {
        // The black image fills the canvas behind the rest, so a point that nothing else covers
        // reads as 0.
        SpawnCanvas("{Back: {rect: {anchor: Fill}, Image: {color: '#000000'}}, " + children + "}");
        picture = renderer.Capture();
    }

    /// Red, green and blue at a point given in canvas units from the centre.
    std::array<int, 3> At(int x, int y) const {
        // Canvas y grows upwards and pixel rows grow downwards, hence the minus. At(-600, 0) reads
        // row 270, column 180, at four bytes a pixel.
        const auto pixel = picture->Pixels().subspan(((270 - y / 2) * picture->Width() + 480 + x / 2) * 4);
        return {pixel[0], pixel[1], pixel[2]};
    }

    OffscreenRenderer renderer;
    std::optional<Texture> picture;
};

TEST_F(UIDrawingTest, MasksFillsGroupsAndSortOrdersShowInThePixels) {
    Draw(R"(
        Raised: {rect: {position: [-600, 0]}, Canvas: {sortOrder: 1}, Image: {color: '#00FF00'}},
        Later: {rect: {position: [-600, 0], size: 200}, Image: {color: '#FF0000'}},
        Window: {rect: {position: [-300, 0]}, Mask: {}, children: {Wide: {rect: {size: 200}, Image: {}}}},
        Clock: {rect: {size: 200}, Image: {sprite: /ui/pictures/circle, fillMethod: Clockwise, fillAmount: 0.25}},
        Faint: {rect: {position: [300, 0]}, CanvasGroup: {alpha: 0.2}, children: {Inner: {rect: {}, Canvas: {}, Image: {}}}})");
    // Raised covers x from -650 to -550 and wins by its sort order although Later comes after it;
    // -520 lies on Later alone.
    EXPECT_THAT(At(-600, 0), ElementsAre(0, 255, 0));
    EXPECT_THAT(At(-520, 0), ElementsAre(255, 0, 0));
    // The mask ends at x = -250. Both points lie on the child, which reaches -200, but the second
    // is outside the mask.
    EXPECT_EQ(At(-260, 0)[0], 255);
    EXPECT_EQ(At(-240, 0)[0], 0);
    // A quarter clockwise from the top fills the upper right of the circle. (90, 90) is in that
    // quarter but about 127 from the centre, beyond the radius of 100.
    EXPECT_EQ(At(40, 40)[0], 255);
    EXPECT_EQ(At(90, 90)[0] + At(-40, 40)[0] + At(40, -40)[0], 0);
    // 0.2 * 255 = 51: the group's alpha has to reach through the canvas nested in it.
    EXPECT_NEAR(At(300, 0)[0], 51, 2);
}

TEST_F(UIDrawingTest, ASlicedPictureKeepsItsCornersWhenStretched) {
    Draw("Box: {rect: {size: [1600, 800]}, Image: {sprite: /ui/pictures/rounded}}");
    EXPECT_EQ(At(-800, 400)[0], 0);
    EXPECT_EQ(At(-786, 386)[0], 255);
}

TEST_F(UIDrawingTest, MagnifiedTextKeepsASharpEdge) {
    Draw("Text: {rect: {}, scale: 20, Label: {text: '<color=#FF0000>I</color>', fontSize: 20}}");
    int solid = 0;
    int blurred = 0;
    // Steps of two units visit neighbouring pixels along one row. Up to two may be in between, one
    // for each side of the letter's stroke.
    for (int x = -100; x <= 100; x += 2) {
        solid += At(x, 0) == std::array{255, 0, 0};
        blurred += At(x, 0)[0] > 0 && At(x, 0)[0] < 255;
    }
    EXPECT_GT(solid, 10);
    EXPECT_LE(blurred, 2);
}

TEST_F(UIDrawingTest, AWorldCanvasNearerThanTheNearPlaneIsNotPainted) {
    const Ref<Camera> camera = Spawn("{Camera: {nearClip: 0.3}}")->GetComponent<Camera>();
    // With the near plane at 0.3, the depths put the sign beyond it, between it and the camera,
    // and behind the camera.
    for (const auto& [depth, isPainted] : std::vector<std::pair<float, bool>>{{5, true}, {0.1f, false}, {-3, false}}) {
        SCOPED_TRACE(depth);
        const Ref<Object> sign = Spawn(R"({rect: {size: 100}, scale: 0.01, Canvas: {mode: World},
            children: {Icon: {rect: {anchor: Fill}, Image: {sprite: /emblems/broadsword}}}})");
        sign->GetTransform()->SetPosition({0, 0, depth});
        RunFrames();
        DrawList list;
        list.Reset(camera.Get(), camera->PixelSize());
        sign->GetComponent<Canvas>()->Submit(list);
        EXPECT_EQ(!list.Runs().empty(), isPainted);
        Destroy(sign);
    }
}

using SpriteTest = UITest;

TEST_F(SpriteTest, APictureIsMadeForItsSizeOnScreenButNeverFarLargerThanTheView) {
    constexpr float kUnbounded = std::numeric_limits<float>::infinity();
    Picture& picture = Sprite::Find("/emblems/broadsword")->GetPicture();
    struct Case {
        float density;
        float mostPixels;
        int width;
    };
    // Widths go in steps of the square root of two from 512, rounded up. 0.6 needs 307, so it
    // takes the step 362.04 and gets 363. A limit of 1 << 20 pixels allows 1024 by 1024, 2048 is
    // the largest width, and 16 is the smallest even where the limit is 10 pixels.
    for (const Case& example : {Case{1, kUnbounded, 512}, Case{0.6f, kUnbounded, 363}, Case{2.5f, kUnbounded, 1449},
                                Case{100, kUnbounded, 2048}, Case{100, 1 << 20, 1024}, Case{2.5f, 1 << 19, 725},
                                Case{0.001f, kUnbounded, 16}, Case{1, 10, 16}}) {
        SCOPED_TRACE(example.density);
        EXPECT_EQ(picture.TextureAt(example.density, example.mostPixels)->Width(), example.width);
    }
}

TEST_F(SpriteTest, PicturesAreFoundByPathAndUnknownOnesAreRefused) {
    EXPECT_EQ(Sprite::Find("Flags/United States of America")->Size(), (Vec2{320, 240}));
    EXPECT_EQ(Sprite::Find("/emblems/broadsword")->Size(), (Vec2{512, 512}));
    // Find answers an unknown path, or one that climbs out with dots, with an empty reference; an
    // object description that names an unknown sprite throws instead.
    EXPECT_FALSE(Sprite::Find("Flags/Atlantis"));
    EXPECT_FALSE(Sprite::Find("Flags/../../content.bundle"));
    EXPECT_THROW(Spawn("{rect: {}, Image: {sprite: /emblems/no-such-emblem}}"), Error);
}

}  // namespace
}  // namespace engine
