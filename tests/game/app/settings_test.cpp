/*
 * Checks how a graphics chip's name picks the first quality, how a quality change spreads, and how
 * launch arguments become options. The quality tests run on the RunTest fixture, since a change
 * reaches the player record and the screen, while the launch options are tested without a running
 * game.
 */
#include "engine/render/screen.h"
#include "game/app/launch_options.h"
#include "game/app/quality_manager.h"
#include "support/run_test.h"

namespace game {
namespace {

using QualityTest = RunTest;

TEST_F(QualityTest, OnlySlowMobileChipsStartLow) {
    // Names without a usable model number, the empty one included, count as High. The number in
    // the last name does not fit 32 bits and must neither throw nor wrap round to a small, slow
    // model.
    for (const char* gpu : {"Adreno (TM) 640", "Mali-G76", "Apple A12 GPU", "Apple M1", "PowerVR Rogue", "", "Adreno",
                            "Mali", "Apple GPU", "Apple A99999999999 GPU"}) {
        EXPECT_EQ(QualityManager::QualityForGpu(gpu), Quality::High) << gpu;
    }
    for (const char* gpu : {"Adreno (TM) 610", "Mali-G52", "Apple A9 GPU"}) {
        EXPECT_EQ(QualityManager::QualityForGpu(gpu), Quality::Low) << gpu;
    }
}

TEST_F(QualityTest, AChangeIsAppliedRecordedAndAnnouncedOnce) {
    auto& quality = QualityManager::Instance();
    std::vector<Quality> heard;
    quality.onChangedQuality.Subscribe(&quality, [&](Quality now) { heard.push_back(now); });
    // The second Low changes nothing, so three calls are heard as two.
    for (const Quality wanted : {Quality::High, Quality::Low, Quality::Low}) quality.SetQualitySetting(wanted);
    EXPECT_THAT(heard, testing::ElementsAre(Quality::High, Quality::Low));
    EXPECT_EQ(Player().graphicQuality, Quality::Low);
    EXPECT_EQ(Screen::Get().qualityLevel, Screen::kLowQuality);
}

TEST(LaunchOptionsTest, TakesItsThreeSettingsAndRefusesAnythingElse) {
    using Arguments = std::vector<std::string>;
    ApplicationOptions options;
    ApplyLaunchOptions(Arguments{"--data", "saves", "--server", "http://host:1/", "--window", "1600x720"}, options);
    EXPECT_EQ(options.dataFolder, "saves");
    // One argument fills both addresses, and the slash at its end is dropped.
    EXPECT_EQ(options.settings.At("gameServerAddress").AsString(), "http://host:1");
    EXPECT_EQ(options.settings.At("dataServerAddress").AsString(), "http://host:1");
    EXPECT_EQ(options.screenSize, (Vec2{1600, 720}));

    // In order: a value left out, an unknown name, a scheme other than http, a height left out, a
    // width of zero, and letters after the height.
    for (const auto& arguments : std::vector<Arguments>{{"--data"},
                                                        {"--fast"},
                                                        {"--server", "file:///etc"},
                                                        {"--window", "1280"},
                                                        {"--window", "0x720"},
                                                        {"--window", "1280x720px"}}) {
        EXPECT_THROW(ApplyLaunchOptions(arguments, options), Error) << arguments.back();
    }
}

}  // namespace
}  // namespace game
