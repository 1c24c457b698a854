/*
 * Checks the camera's conversions between world, screen and viewport, and how the render height
 * relates to the window. The conversions are tested against the camera's own matrices as well as
 * against each other, so a mistake shared by both directions still shows.
 */
#include "engine/render/camera.h"

#include "engine/render/screen.h"
#include "support/engine/engine_test.h"

namespace engine {
namespace {

using CameraTest = EngineTest;

TEST_F(CameraTest, ConversionsAgreeWithEachOtherAndWithTheProjection) {
    for (const bool orthographic : {false, true}) {
        SCOPED_TRACE(orthographic);
        const auto camera = Spawn("{position: [1, 4, -9], rotation: [20, 10, 5], Camera: {}}")->GetComponent<Camera>();
        camera->orthographic = orthographic;
        const Vec3 world{3, 1, 2};

        const Vec3 screen = camera->WorldToScreenPoint(world);
        const Vec4 clip = camera->ProjectionMatrix() * camera->ViewMatrix() * Vec4{world.x, world.y, world.z, 1};
        // Dividing by w gives -1 to 1 across the picture, which is then stretched to 0 to the
        // screen's width.
        EXPECT_NEAR(screen.x, (clip.x / clip.w + 1) / 2 * App().ScreenSize().x, 0.05f);
        EXPECT_NEAR(screen.y, (clip.y / clip.w + 1) / 2 * App().ScreenSize().y, 0.05f);
        EXPECT_LT(Distance(camera->ScreenToWorldPoint(screen), world), 1e-3f);

        const Ray ray = camera->ScreenPointToRay(screen.XY());
        EXPECT_LT(Distance(ray.At(Distance(ray.origin, world)), world), 1e-3f);
    }
}

TEST_F(CameraTest, APointBehindTheCameraIsMirroredAndHasANegativeDepth) {
    const auto camera = Spawn("{Camera: {fieldOfView: 90}}")->GetComponent<Camera>();
    const Vec3 behind = camera->WorldToViewportPoint({0, 1, -2});
    // The point is 1 up and 2 behind. At 90 degrees that gives 1 / -2 = -0.5, and (-0.5 + 1) / 2 =
    // 0.25: a point above the camera appears below the middle.
    EXPECT_NEAR(behind.y, 0.25f, 1e-5f);
    EXPECT_EQ(behind.z, -2);
}

TEST_F(CameraTest, TheNativeHeightFollowsTheWindowAndALowerOneStays) {
    App().SetScreenSize({1280, 720});
    // This equals the window's height, so it counts as native and grows along to 1080. The 540
    // below is a fixed choice, but in a window 360 high the scale stops at 1 instead of going to
    // 1.5.
    Screen::Get().SetRenderHeight(720);
    App().SetScreenSize({1920, 1080});
    EXPECT_EQ(Screen::Get().RenderScale(), 1);

    Screen::Get().SetRenderHeight(540);
    EXPECT_EQ(Screen::Get().RenderScale(), 0.5f);
    App().SetScreenSize({640, 360});
    EXPECT_EQ(Screen::Get().RenderScale(), 1);
}

}  // namespace
}  // namespace engine
