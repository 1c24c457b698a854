/*
 * Renders small scenes offscreen and checks single pixels of the result. The fixture sets up a
 * camera under which world x and y are pixel positions, an overlay that is drawn without a camera,
 * and an OffscreenRenderer whose Capture returns the picture. Tests place coloured squares at
 * known spots, capture, and read pixels where the squares overlap, end or cast shadows. Changes to
 * objects, textures or settings between two captures must show in the second one.
 */
#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/render/mesh.h"
#include "engine/render/offscreen_renderer.h"
#include "engine/render/render_world.h"
#include "engine/render/screen.h"
#include "engine/render/static_batch.h"
#include "support/engine/engine_test.h"

namespace engine {
namespace {

using Rgb = std::array<int, 3>;
using testing::ElementsAre;

constexpr int kSize = 64;
constexpr Color kRed{1, 0, 0, 1};
constexpr Color kGreen{0, 1, 0, 1};
constexpr Color kBlue{0, 0, 1, 1};

auto IsAbout(int r, int g, int b) {
    // Blending and rounding may differ slightly between graphics drivers, so each channel may be
    // off by 3.
    const auto near = [](int value) { return testing::AllOf(testing::Ge(value - 3), testing::Le(value + 3)); };
    return ElementsAre(near(r), near(g), near(b));
}

/// From the bottom left, as screen points are.
Rgb PixelAt(const Texture& picture, int x, int y) {
    // The picture's rows start at the top, so y is turned round: y = 0 reads the last row. Each
    // pixel takes four bytes, and the alpha is left out.
    const auto pixel = picture.Pixels().subspan(((picture.Height() - 1 - y) * picture.Width() + x) * 4);
    return {pixel[0], pixel[1], pixel[2]};
}

class Overlay : public Drawable {
public:
    // A null camera stands for the overlay pass, so this is not drawn again by each camera.
    bool IsShownBy(const Camera* camera) const override { return !camera; }
    void Submit(DrawList& list) override { draw(list); }

    std::function<void(DrawList&)> draw;
};

/// Its camera looks along +z, and one unit of the world is one pixel.
class RendererTest : public EngineTest {
protected:
    RendererTest() { App().SetScreenSize({kSize, kSize}); }

    Ref<Camera> AddCamera() {
        // Half the picture is 32 units high and the camera stands at (32, 32), so it sees 0 to 64
        // on both axes, one unit for each of the kSize pixels.
        return Spawn("{position: [32, 32, -50], Camera: {clear: Color, orthographic: true, orthographicSize: 32}}")
            ->GetComponent<Camera>();
    }

    /// A square of 20 units that faces the camera.
    static Ref<MeshRenderer> AddSquare(Vec3 center, Color color, Ref<Transform> parent = nullptr) {
        auto mesh = std::make_shared<Mesh>();
        mesh->AddQuad({-10, -10, 0}, {-10, 10, 0}, {10, 10, 0}, {10, -10, 0}, Color::White());
        const Ref<MeshRenderer> square = Object::Create("Square", parent)->AddComponent<MeshRenderer>();
        // This sets the position in the world after the parent is known, so the centre holds even
        // under a parent that has been moved.
        square->GetTransform()->SetPosition(center);
        square->mesh = mesh;
        square->material = {.shading = Shading::Unlit, .color = color};
        return square;
    }

    static void FillScreen(DrawList& list, const DrawState& state, Color color = {}) {
        // The sprite is given by its centre and two half axes, so it reaches from 0 to 64 both
        // ways.
        list.AddSprite(state, {32, 32, 0}, {32, 0, 0}, {0, 32, 0}, color);
    }

    Ref<Camera> camera = AddCamera();
    Ref<Overlay> overlay =
        Object::Create("Overlay")->AddComponent<Overlay>([](Overlay& it) { it.draw = [](DrawList&) {}; });
    OffscreenRenderer renderer;
};

TEST_F(RendererTest, NearHidesFarAndOnlyFrontsShowEvenWhenMirrored) {
    AddSquare({12, 12, 0}, kRed);
    // Red covers x from 2 to 22 and green from 10 to 30. At 16 they overlap and the nearer red
    // must win although green was added later; at 26 there is only green.
    AddSquare({20, 12, 5}, kGreen);
    AddSquare({12, 50, 0}, kBlue)->GetTransform()->SetEulerAngles({0, 180, 0});
    // Mirroring reverses the winding of the triangles. The square still faces the camera and must
    // not be dropped as a back, unlike the turned one above.
    AddSquare({50, 50, 0}, kBlue)->GetTransform()->SetLocalScale({-1, 1, 1});

    const Texture picture = renderer.Capture();
    EXPECT_THAT(PixelAt(picture, 16, 12), IsAbout(255, 0, 0));
    EXPECT_THAT(PixelAt(picture, 26, 12), IsAbout(0, 255, 0));
    EXPECT_THAT(PixelAt(picture, 12, 50), IsAbout(0, 0, 0));
    EXPECT_THAT(PixelAt(picture, 50, 50), IsAbout(0, 0, 255));
}

TEST_F(RendererTest, SeeThroughThingsBlendFromFarToNear) {
    // The squares are added from near to far, the reverse of the order they need. Half green over
    // red gives (128, 128, 0), and adding blue makes (128, 128, 255). Drawn the other way, the
    // green would halve the blue.
    AddSquare({32, 32, 0}, kBlue)->material.shading = Shading::Additive;
    AddSquare({32, 32, 1}, kGreen.WithAlpha(0.5f));
    AddSquare({32, 32, 2}, kRed);
    EXPECT_THAT(PixelAt(renderer.Capture(), 32, 32), IsAbout(128, 128, 255));
}

TEST_F(RendererTest, ALaterCameraDrawsItsOwnLayersOverAnEarlierOne) {
    const Ref<Camera> later = AddCamera();
    // Only the depth is cleared, so the first camera's red stays visible, while green covers it at
    // x = 32 despite being farther away.
    later->clear = CameraClear::Depth;
    later->cullingMask = {Layer::Card};
    camera->cullingMask = {Layer::Default};
    AddSquare({28, 32, 0}, kRed);
    AddSquare({36, 32, 9}, kGreen)->GetObject()->SetLayer(Layer::Card);

    const Texture picture = renderer.Capture();
    EXPECT_THAT(PixelAt(picture, 20, 32), IsAbout(255, 0, 0));
    EXPECT_THAT(PixelAt(picture, 32, 32), IsAbout(0, 255, 0));
    // Now the first camera draws last, and its colour clear wipes out the green.
    camera->depth = 1;
    EXPECT_THAT(PixelAt(renderer.Capture(), 42, 32), IsAbout(0, 0, 0));
}

TEST_F(RendererTest, ARenderTextureShowsUprightWithItsAlphaAndKeepsItsLastPicture) {
    const auto portrait = camera->targetTexture = std::make_shared<RenderTexture>(32, 32);
    AddSquare({12, 50, 0}, kRed);
    overlay->draw = [&](DrawList& list) {
        // The order of 1 puts the portrait above the blue, although the blue is submitted after
        // it.
        FillScreen(list, {.texture = portrait, .order = 1});
        FillScreen(list, {}, kBlue);
    };
    RunFrames();
    // The portrait is no longer redrawn from here on, so the capture shows what the frame above
    // left in it.
    camera->SetEnabled(false);

    const Texture picture = renderer.Capture();
    // Upside down, the red square would be near y = 14. At (12, 12) the portrait is empty, and the
    // blue behind it must show through.
    EXPECT_THAT(PixelAt(picture, 12, 50), IsAbout(255, 0, 0));
    EXPECT_THAT(PixelAt(picture, 12, 12), IsAbout(0, 0, 255));
}

TEST_F(RendererTest, AWriteToATextureShowsInTheNextFrameWithinTheClip) {
    const auto atlas = std::make_shared<Texture>(8, 8, Texture::Format::Alpha);
    overlay->draw = [&](DrawList& list) { FillScreen(list, {.texture = atlas, .clip = Rect{0, 0, 32, 64}}, kGreen); };
    // The first capture uses the texture while it is still blank, so the second one proves that a
    // later write reaches the graphics card.
    EXPECT_THAT(PixelAt(renderer.Capture(), 8, 56), IsAbout(0, 0, 0));

    // These are the upper four of eight rows. Stretched over the screen they fill y from 32 to 64,
    // and the clip cuts them off at x = 32.
    atlas->Write(0, 0, 8, 4, std::vector<std::uint8_t>(32, 255));
    const Texture picture = renderer.Capture();
    EXPECT_THAT(PixelAt(picture, 8, 56), IsAbout(0, 255, 0));
    EXPECT_THAT(PixelAt(picture, 8, 8), IsAbout(0, 0, 0));
    EXPECT_THAT(PixelAt(picture, 56, 56), IsAbout(0, 0, 0));
    // Eight columns starting at 4 would end at 12, past the width of 8.
    EXPECT_THROW(atlas->Write(4, 4, 8, 1, std::vector<std::uint8_t>(8)), std::out_of_range);
}

TEST_F(RendererTest, ABatchDrawsWhatItsMembersWouldAndForgetsThoseThatGo) {
    const Ref<Object> room = Object::Create("Room");
    // The moved parent shows whether the batch places its members correctly when the room is not
    // at the origin.
    room->GetTransform()->SetPosition({5, 0, 0});
    const Ref<MeshRenderer> left = AddSquare({12, 32, 0}, kRed, room->GetTransform());
    AddSquare({50, 32, 0}, kGreen, room->GetTransform());
    const Texture apart = renderer.Capture();

    StaticBatch::Combine(room);
    EXPECT_TRUE(std::ranges::equal(renderer.Capture().Pixels(), apart.Pixels()));
    Destroy(left->GetObject());
    // The frame lets the destruction take effect, after which the batch must draw only the
    // remaining square.
    RunFrames();
    const Texture picture = renderer.Capture();
    EXPECT_THAT(PixelAt(picture, 12, 32), IsAbout(0, 0, 0));
    EXPECT_THAT(PixelAt(picture, 50, 32), IsAbout(0, 255, 0));
}

TEST_F(RendererTest, ShadowsFallAwayFromTheLightAndDoNotAddUpAboveTheLowestQuality) {
    camera->clear = CameraClear::Sky;
    // The camera looks straight down, so a pixel's y is the world's z. Light falls at 45 degrees
    // towards +z, so walls 20 high at z = 20 darken the ground up to z = 40.
    camera->GetTransform()->SetPosition({32, 25, 32});
    camera->GetTransform()->SetEulerAngles({90, 0, 0});
    // Fog begins far beyond the ground in view, so it cannot tint the colours being compared.
    RenderWorld::Get().environment.fogStart = 100;
    Spawn("{rotation: [45, 0, 0], Light: {}}");
    const Ref<Transform> ground = AddSquare({32, 0, 32}, Color::White())->GetTransform();
    ground->SetEulerAngles({90, 0, 0});
    ground->SetLocalScale(4);
    const Ref<Object> walls = Spawn("{children: {Shadow: {ShadowRenderer: {}}}}");
    AddSquare({26, 10, 20}, kRed, walls->GetTransform());
    AddSquare({38, 10, 20}, kRed, walls->GetTransform());

    for (const auto& [level, height] : {std::pair{Screen::kHighQuality, 0}, {Screen::kHighQuality, 32}, {1, 32}}) {
        Screen::Get().qualityLevel = level;
        Screen::Get().SetRenderHeight(height);
        const Texture picture = renderer.Capture();
        EXPECT_THAT(PixelAt(picture, 32, 10), IsAbout(255, 255, 255));
        EXPECT_LT(PixelAt(picture, 20, 30)[0], 200);
        // The walls overlap from x = 28 to 36. At 32 both cast a shadow and at 20 only the left
        // one does, yet both places must be equally dark.
        EXPECT_EQ(PixelAt(picture, 32, 30), PixelAt(picture, 20, 30));
    }
    Screen::Get().qualityLevel = Screen::kLowQuality;
    // At the lowest quality this spot is as bright as open ground, so no shadow is drawn there.
    EXPECT_THAT(PixelAt(renderer.Capture(), 20, 30), IsAbout(255, 255, 255));
}

TEST_F(RendererTest, FogTakesLitMeshesFarAway) {
    camera->clear = CameraClear::Sky;
    RenderWorld::Get().environment = {.fog = kBlue, .fogStart = 60, .fogEnd = 100};
    // The camera is at z = -50, so this square is 50 away, before the fog starts. The other one is
    // 110 away, past its end, and takes on the fog's colour completely.
    AddSquare({12, 32, 0}, kRed)->material.shading = Shading::Lit;
    AddSquare({50, 32, 60}, kRed)->material.shading = Shading::Lit;

    const Texture picture = renderer.Capture();
    // Only blue is checked, because lighting changes how bright the red comes out.
    EXPECT_EQ(PixelAt(picture, 12, 32)[2], 0);
    EXPECT_THAT(PixelAt(picture, 50, 32), IsAbout(0, 0, 255));
}

}  // namespace
}  // namespace engine
