/*
 * Runs an application for tests with a fixed step, clock and seed, so that runs repeat. Restart
 * builds it from `options`, which a test may change beforehand, and the frame helpers then drive
 * it by hand. Shutdown checks the recorded errors before the application goes.
 */
#include "support/engine/engine_test.h"

#include <cstdlib>

#include "engine/data/yaml.h"

namespace engine {
namespace {

constexpr Ticks kNoonOfFirstMarch2025 = kUnixEpochTicks + 1'740'830'400 * kTicksPerSecond;

}  // namespace

TemporaryFolder::TemporaryFolder() {
    std::string pattern = std::filesystem::temp_directory_path() / "duskfall-XXXXXX";
    // Replaces the six X's in place, so `pattern` then holds the real name.
    if (!mkdtemp(pattern.data())) throw Error("can't make a temporary folder");
    path_ = pattern;
}

TemporaryFolder::~TemporaryFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

EngineTest::EngineTest() : options(ApplicationOptions::Installed()) {
    options.dataFolder = dataFolder.Path();
    options.fixedStep = kStep;
    options.startTicks = kNoonOfFirstMarch2025;
    options.seed = 1;
    Restart();
}

EngineTest::~EngineTest() {
    Shutdown();
}

void EngineTest::Restart() {
    // The old application must be gone before another opens the same data folder.
    Shutdown();
    application_ = std::make_unique<Application>(options);
}

void EngineTest::Shutdown() {
    if (application_) EXPECT_THAT(application_->Errors(), testing::IsEmpty());
    application_.reset();
}

void EngineTest::RunFrames(int count) {
    for (int i = 0; i < count; ++i) App().RunFrame();
}

void EngineTest::RunSeconds(float seconds) {
    RunFrames(RoundToInt(seconds / kStep));
}

bool EngineTest::RunUntil(const std::function<bool()>& condition, float seconds) {
    // Checked before each frame, so a condition that already holds runs none. The default 30
    // seconds allow 1,800 frames.
    for (int left = RoundToInt(seconds / kStep); left > 0 && !condition(); --left) App().RunFrame();
    return condition();
}

void EngineTest::AddDocument(const std::string& path, std::string_view yaml) {
    App().GetContent().GetDocuments().AddFile(path, ParseYaml(yaml, path.substr(1) + ".yaml"));
}

Ref<Object> EngineTest::Spawn(std::string_view yaml) {
    const std::string path = "/test/spawned" + std::to_string(++spawned_);
    AddDocument(path, yaml);
    return Instantiate(App().GetContent().Load<Object>(path));
}

}  // namespace engine
