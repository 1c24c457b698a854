/*
 * Draws the requested subjects to a PNG, or lets a thumbnail tool among them write its icons. main
 * hands the parsed arguments and a temporary data folder to Draw, which starts the application,
 * builds the stage, runs the frames and saves. The exit code is 0 for success, 1 for a thrown or
 * recorded error and 2 for no arguments.
 */
#include "engine/render/offscreen_renderer.h"
#include "engine/render/screen.h"
#include "engine/scene/application.h"
#include "thumbnails/image_capture_tool.h"
#include "view/request.h"
#include "view/stage.h"

#include <fmt/format.h>

#include <unistd.h>

namespace {

using namespace engine;

void MakeThumbnails(OffscreenRenderer& renderer) {
    const auto tool = FindActiveComponent<game::ImageCaptureTool>();
    if (!tool) throw Error("--thumbnails needs a subject with an ImageCaptureTool");
    tool->CreateModel();
    // Gives the new copies a frame to run before they are photographed.
    App().RunFrame();
    tool->MakeThumbnailIcon(renderer);
}

/// Whether the picture was made with no recorded error.
bool Draw(const view::Request& request, const std::filesystem::path& dataFolder) {
    ApplicationOptions options = ApplicationOptions::Installed();
    // The tool writes below the data folder. Pointing that at the requested directory keeps the
    // icons out of the folder that main deletes.
    options.dataFolder = request.thumbnails.empty() ? dataFolder : std::filesystem::path(request.thumbnails);
    options.fixedStep = 1.0f / 60;
    options.seed = 1;
    options.screenSize = request.size;
    // Declared before the renderer and the stage, so it is destroyed after them.
    Application application(std::move(options));
    if (request.lowQuality) Screen::Get().qualityLevel = Screen::kLowQuality;

    OffscreenRenderer renderer;
    const view::Stage stage(request);
    for (int frame = 0; frame < request.frames; ++frame) application.RunFrame();
    request.thumbnails.empty() ? renderer.SavePng(request.output) : MakeThumbnails(renderer);
    return application.Errors().empty();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || std::string_view(argv[1]) == "--help") {
        fmt::print("{}", view::kUsage);
        return argc < 2 ? 2 : 0;
    }
    // Whatever the scene saves must not land in a player's folder.
    const auto dataFolder = std::filesystem::temp_directory_path() / fmt::format("duskfall-view-{}", getpid());
    bool clean = false;
    try {
        std::filesystem::create_directories(dataFolder);
        clean = Draw(view::Request::Parse({argv + 1, argv + argc}), dataFolder);
    } catch (const std::exception& error) {
        fmt::print(stderr, "duskfall-view: {}\n", error.what());
    }
    // With an error code, a failed removal neither throws nor changes the exit code.
    std::error_code ignored;
    std::filesystem::remove_all(dataFolder, ignored);
    return clean ? 0 : 1;
}
