/*
 * Lets the pilot play the game by itself and judges the flight by its report. Most tests demand a
 * flight without errors or a stall and then look at single entries. Flights in one test share a
 * data folder unless told otherwise, so a later one carries on from what an earlier one saved. The
 * options test only parses a command line and flies nothing.
 */
#include "game/player/user_data_manager.h"
#include "pilot/flight.h"
#include "support/engine/engine_test.h"
#include "support/proofreader.h"

namespace pilot {
namespace {

using testing::IsEmpty;

class PilotTest : public testing::Test {
public:
    engine::Value FlyClean(Options options, const std::function<void()>& afterFrame = {}) const {
        // Only an empty folder is filled in, so a test that needs a fresh player can pass its own.
        if (options.dataFolder.empty()) options.dataFolder = folder.Path();
        const Outcome outcome = Fly(options, afterFrame);
        EXPECT_THAT(outcome.errors, IsEmpty());
        EXPECT_EQ(outcome.stall, "");
        return outcome.report;
    }

    engine::TemporaryFolder folder;
};

TEST_F(PilotTest, ANewPlayerGetsFromTheLogoThroughAWholeRunToTheTitleRoomAndANickname) {
    std::set<std::string> misprints;
    const engine::Value report = FlyClean({.runs = 1}, [&misprints] {
        // The texts on screen are proofread on every 30th frame, and the set keeps each misprint
        // once.
        if (engine::Time::FrameCount() % 30 == 0) misprints.merge(game::Misprints());
    });
    EXPECT_THAT(misprints, IsEmpty());
    EXPECT_EQ(report.At("runs_ended"), 1);
    EXPECT_GE(report.At("battles_won").AsInt(), 5);
    EXPECT_EQ(report.At("connected"), true);
    EXPECT_NE(report.At("nickname"), "");
    for (const char* popup : {"UIPopupStore", "UIPopupPause", "UIPopupRanking", "UIPopupHelp", "UIPopupBuyChestBox"}) {
        EXPECT_THAT(report.At("popups").AsList(), testing::Contains(popup));
    }
    EXPECT_THAT(report.At("states").AsList(), testing::Contains("Search"));
}

TEST_F(PilotTest, TheSameSeedGivesTheSamePlay) {
    const auto digest = [this](std::uint64_t seed) {
        // Each flight gets a new folder, since a save left by the one before would change the play
        // in spite of the same seed.
        const engine::TemporaryFolder own;
        return FlyClean({.dataFolder = own.Path(), .seed = seed, .policy = Policy::careless, .frames = 12'000})
            .At("digest");
    };
    const engine::Value first = digest(7);
    EXPECT_EQ(digest(7), first);
    // Without this, a digest that never changes would pass as well.
    EXPECT_NE(digest(8), first);
}

TEST_F(PilotTest, AFlightAfterAKillStartsAfterTheLastSave) {
    // A type of its own, so no other exception can pass for the kill.
    struct Killed {};
    std::int64_t savedTicks = 0;
    const auto killAfterASave = [&savedTicks] {
        const auto& user = game::UserDataManager::Instance();
        // Until the user data is ready and a first save has set its ticks, there is nothing to
        // come back to.
        if (!user.IsInitialized || user.Player->lastSaveTicks == 0) return;
        savedTicks = user.Player->lastSaveTicks;
        throw Killed{};
    };
    // The frame limit ends the flight if no save ever comes, and the missing exception then fails
    // the test.
    EXPECT_THROW(Fly({.dataFolder = folder.Path(), .frames = 30'000}, killAfterASave), Killed);
    ASSERT_GT(savedTicks, 0);

    std::int64_t startTicks = 0;
    // One frame on the same folder is enough to read the clock that the new flight starts with.
    FlyClean({.frames = 1}, [&startTicks] { startTicks = engine::Time::UtcNow(); });
    EXPECT_GT(startTicks, savedTicks);
}

TEST(PilotOptionsTest, AnAnswerIsHeldForSomeFramesOrUntilAFrameAndAnyOtherHoldIsRefused) {
    const Options options = ParseOptions(
        std::vector<std::string>{"--hold", "/kvarn/donation:45", "--hold", "/kvarn/save@900", "--runs", "1"});
    ASSERT_EQ(options.holds.size(), 2u);
    // A number after a colon is a count of frames, and one after @ is the frame at which the hold
    // ends.
    EXPECT_EQ(options.holds.at("/kvarn/donation").frames, 45);
    EXPECT_FALSE(options.holds.at("/kvarn/donation").untilFrame);
    EXPECT_EQ(options.holds.at("/kvarn/save").untilFrame, 900);
    EXPECT_EQ(options.holds.at("/kvarn/save").count, -1) << "every answer of the route is held";
    // In turn: no hold at all, no number, no route, a negative count, and a number with a letter
    // behind it.
    for (const char* hold : {"/kvarn/donation", "/kvarn/donation:", ":45", "/kvarn/donation:-1", "/kvarn/save@9x"}) {
        EXPECT_THROW(ParseOptions(std::vector<std::string>{"--hold", hold}), engine::Error) << hold;
    }
}

// The short form of scripts/long/monkey.
TEST_F(PilotTest, AfterAMonkeyInTheMiddleOfARunTheCarefulPlayerGetsOn) {
    // The first flight stops after 4000 frames with a pause, and the monkey's flight takes over
    // its folder.
    FlyClean({.frames = 4000, .pausesAtEnd = true});
    EXPECT_GE(FlyClean({.policy = Policy::monkey, .inputs = 3000}).At("inputs").AsInt(), 3000);
}

}  // namespace
}  // namespace pilot
