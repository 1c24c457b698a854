/*
 * Steps scene components frame by frame and compares what they show or compute with values worked
 * out by hand. Objects are spawned from short text descriptions, and results are read back from
 * the components.
 */
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/label.h"
#include "game/core/canvas_extend.h"
#include "game/core/layer_helper.h"
#include "game/server/rest_api.h"
#include "support/engine/engine_test.h"

namespace game {
namespace {

using SceneComponentsTest = EngineTest;

// A mask becomes the index of its set bit, so 1 << 8 gives 8. An empty mask gives 0, just as the
// mask of layer 0 does.
static_assert(LayerHelper::ToLayer(1 << 8) == 8 && LayerHelper::ToLayer(1) == 0 && LayerHelper::ToLayer(0) == 0);

TEST_F(SceneComponentsTest, TheFrameCounterColoursItsCountEvenWhilePaused) {
    // The rates sit on both sides of the colour limits: 29 is red, 30 and 50 are yellow, 51 is
    // green.
    for (const auto& [rate, color] : {std::pair{29, 0xFF0000}, {30, 0xFFFF00}, {50, 0xFFFF00}, {51, 0x00FF00}}) {
        options.fixedStep = 1.f / rate;
        Restart();
        Time::SetScale(0);
        const auto label = Spawn("{rect: {}, Label: {}, FrameCount: {text: .}}")->GetComponent<Label>();
        // Two seconds' worth of frames at the chosen step. The time scale of 0 must not stop the
        // count.
        RunFrames(2 * rate);
        EXPECT_EQ(label->Text(), std::to_string(rate) + " FPS");
        EXPECT_EQ(label->color, Color::Hex(color));
    }
}

TEST_F(SceneComponentsTest, AnOnlineObjectShowsOnlyWhenEnabledWhileConnected) {
    const auto object = Spawn("OnlineObject: {}");
    EXPECT_FALSE(object->IsActiveSelf());
    RestAPI::Instance().IsConnected = true;
    object->SetActive(true);
    EXPECT_TRUE(object->IsActiveSelf());
}

TEST_F(SceneComponentsTest, APointOnACameraCanvasCoversTheWorldPointItCameFrom) {
    const auto root = Spawn(R"(
        children:
          Eye: {position: [0, 1, -8], Camera: {}}
          Screen: {rect: {}, Canvas: {mode: Camera, camera: Eye, planeDistance: 2}})");
    const auto camera = root->GetComponentInChildren<Camera>();
    const auto canvas = root->GetComponentInChildren<Canvas>();
    RunFrames();

    // The point lies 8 ahead of the eye and the canvas plane 2 ahead, so sideways offsets shrink
    // to 2 / 8. That gives x = 2 * 0.25 = 0.5, y = 1 + 2 * 0.25 = 1.5 and z = -8 + 2 = -6.
    const Vec3 onCanvas = CanvasExtend::CalculatePositionFromTransformToRectTransform(canvas, {2, 3, 0}, camera);
    EXPECT_NEAR(onCanvas.x, 0.5f, 0.01f);
    EXPECT_NEAR(onCanvas.y, 1.5f, 0.01f);
    EXPECT_NEAR(onCanvas.z, -6, 0.01f);

    canvas->mode = Canvas::Mode::World;
    // For a canvas in World mode the way back is not computed and yields the zero vector.
    EXPECT_EQ(CanvasExtend::CalculatePositionFromRectTransformToTransform(canvas, onCanvas, camera), Vec3{});
}

}  // namespace
}  // namespace game
