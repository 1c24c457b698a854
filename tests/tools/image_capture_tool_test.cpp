/*
 * Has the capture tool photograph a model for a range of ids and checks which pictures end up in
 * the folder. The model has to be created before the icons are made.
 */
#include "thumbnails/image_capture_tool.h"

#include "engine/render/camera.h"
#include "engine/render/offscreen_renderer.h"
#include "support/engine/engine_test.h"

namespace game {
namespace {

using ImageCaptureToolTest = EngineTest;

TEST_F(ImageCaptureToolTest, ItWritesAPictureForEachIdInItsRange) {
    AddDocument("/test/model", "{name: Model}");
    const auto camera = Spawn("{tag: MainCamera, Camera: {clear: Color}}")->GetComponent<Camera>();
    // Id 1 is listed but lies before startId, so it must get no picture, while 2 and 3 show that
    // both ends of the range count.
    const auto tool = Spawn(R"(
        children: {Stale: {}}
        ImageCaptureTool:
          startId: 2
          endId: 3
          prefix: gear
          savePath: /icons
          assetDataIdToTemplate:
            list:
              - {id: 1, templateObject: /test/model}
              - {id: 2, templateObject: /test/model}
              - {id: 3, templateObject: /test/model})")
                          ->GetComponent<ImageCaptureTool>();
    OffscreenRenderer renderer;
    tool->CreateModel();
    tool->MakeThumbnailIcon(renderer);

    std::vector<std::string> written;
    // The save path is taken below the data folder. A directory is listed in no fixed order, hence
    // the unordered comparison.
    for (const auto& file : std::filesystem::directory_iterator(dataFolder.Path() / "icons")) {
        written.push_back(file.path().filename());
    }
    EXPECT_THAT(written, testing::UnorderedElementsAre("gear-2.png", "gear-3.png"));
    // The camera must not be left drawing into the tool's texture.
    EXPECT_FALSE(camera->targetTexture);
}

}  // namespace
}  // namespace game
