#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "engine/content/content.h"
#include "engine/scene/application.h"
#include "engine/scene/object.h"

namespace engine {

/// A folder that is gone, with all it holds, when this is.
class TemporaryFolder {
public:
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

/// A running, repeatable application with the packed content and a data folder of its own.
/// The test fails on any recorded error that it has not taken with `App().TakeErrors()`.
class EngineTest : public testing::Test {
public:
    static constexpr float kStep = 1.0f / 60;

    EngineTest();
    ~EngineTest() override;

    /// Ends the application without a pause, as a kill would, and starts another from `options`.
    void Restart();
    void Shutdown();

    static void RunFrames(int count = 1);
    static void RunSeconds(float seconds);
    /// Whether the condition came to hold within that much unscaled time.
    [[nodiscard]] static bool RunUntil(const std::function<bool()>& condition, float seconds = 30);

    /// Adds a document to the running application's content. Its file is called `path` + ".yaml".
    static void AddDocument(const std::string& path, std::string_view yaml);
    /// A live copy of a template written in the test.
    Ref<Object> Spawn(std::string_view yaml);

    TemporaryFolder dataFolder;
    ApplicationOptions options;

private:
    std::unique_ptr<Application> application_;
    int spawned_ = 0;
};

}  // namespace engine
