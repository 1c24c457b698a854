/*
 * Pins exact results for random draws, time conversion, number formats and localized texts. Plain
 * tests cover what needs no engine, and the fixtures add a clock, a scene or the loaded tables.
 * The random tests depend on the number of draws as well as their values, so an extra draw
 * anywhere shifts the results after it.
 */
#include "engine/ui/label.h"
#include "game/core/shuffe_utility.h"
#include "game/core/time_helper.h"
#include "game/player/user_data_manager.h"
#include "support/game_test.h"

namespace game {
namespace {

using testing::ElementsAre;

TEST(SubtractiveRandomTest, ASeedGivesTheGeneratorsKnownSequence) {
    // The sign of the seed is dropped, so 42 and -42 give the same sequence.
    const std::pair<int, std::vector<int>> cases[] = {
        {0, {1559595546, 1755192844, 1649316166}},
        {1, {534011718, 237820880, 1002897798}},
        {42, {1434747710, 302596119, 269548474}},
        {-42, {1434747710, 302596119, 269548474}},
    };
    for (const auto& [seed, expected] : cases) {
        SubtractiveRandom random(seed);
        for (const int draw : expected) EXPECT_EQ(random.Next(), draw) << "seed " << seed;
    }
}

TEST(SubtractiveRandomTest, SeedsThatOverflowStillDrawInRange) {
    // The smallest int has no positive counterpart, so a plain absolute value would overflow. The
    // lower bound is included and the upper is not, which leaves 3 to 8.
    for (const int seed : {std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), 2'100'000'000}) {
        SubtractiveRandom random(seed);
        for (int i = 0; i < 200; ++i) ASSERT_THAT(random.Next(3, 9), testing::AllOf(testing::Ge(3), testing::Lt(9)));
    }
}

using HelpersTest = EngineTest;

TEST_F(HelpersTest, ShufflesAndPicksDrawOnlyWhatTheyMust) {
    // Seed 42 draws 0.668, 0.141, 0.126 and 0.523.
    ShuffeUtility::SetRandomSeed(42);
    // A single element needs no draw, so 0.668 is still there for the next shuffle.
    EXPECT_THAT(ShuffeUtility::Shuffle(std::vector{9}), ElementsAre(9));
    // A count beyond the list's size returns the whole list. The result fits swapping forward:
    // 0.668 of 4 places trades the first with index 2, then 0.141 of 3 and 0.126 of 2 leave their
    // elements in place. The last place needs no draw, so 0.523 is left to become 52 below.
    EXPECT_THAT(ShuffeUtility::Shuffle(std::vector{1, 2, 3, 4}, 7), ElementsAre(3, 2, 1, 4));
    EXPECT_EQ(ShuffeUtility::GetRandomValue(0, 100), 52);
    EXPECT_THROW(ShuffeUtility::RandomValue(std::vector<int>{}), Error);
}

TEST_F(HelpersTest, ServerTimestampsBecomeLocalTimeAndPassedTime) {
    options.utcOffsetSeconds = 9 * 3600;
    // The offset is an engine option, so it is set before the restart that applies it.
    Restart();
    const double now = TimeHelper::ConvertToUnixTimestamp(TimeHelper::UTCNow());
    // The expected text puts the test clock at noon UTC: 9 hours ahead is 21:00, and 65 seconds
    // more give 21:01:05. HH counts to 24 and hh to 12.
    EXPECT_EQ(TimeHelper::ConvertFromUnixTimestamp(now + 65).ToString("yyyy-MM-dd HH/hh:mm:ss"),
              "2025-03-01 21/09:01:05");
    EXPECT_EQ(TimeHelper::CalcRemainingTime(now, 7200).Hours(), 2);

    constexpr double kDay = 86400;
    // Only the largest whole unit is shown, rounded down: 7199 seconds are one second short of 2
    // hours and read as 1. A moment in the future counts as 0 seconds.
    const std::pair<double, const char*> cases[] = {{365 * kDay, "1년"}, {364 * kDay, "364일"}, {7199, "1시간"},
                                                    {60, "1분"},         {59, "59초"},          {-5, "0초"}};
    for (const auto& [ago, text] : cases) EXPECT_EQ(TimeHelper::GetPassedTimeText(now - ago), text);

    // The day part appears only when there is a day: 90061 is 86400 + 3600 + 60 + 1.
    EXPECT_EQ(TimeHelper::TimeToTimeData(3599).ToString("{0}d ", "{0}:{1:00}:{2:00}"), "0:59:59");
    EXPECT_EQ(TimeHelper::TimeToTimeData(90061).ToString("{0}d ", "{0}:{1:00}:{2:00}"), "1d 1:01:01");
}

TEST(FormatTextTest, NumbersFollowTheirFormat) {
    // Halves round away from zero, judged by the decimal digits: the float 1.005 lies slightly
    // below that value in binary and still gives 1.01. A negative that rounds to zero loses its
    // sign. The long integer is 2^53 + 1, whose last digit a detour through double would lose.
    const std::tuple<const char*, FormatArgument, const char*> cases[] = {
        {"{0}", 0.1f, "0.1"},
        {"{0}", 8.0f, "8"},
        {"{0:n0}", -1234567, "-1,234,567"},
        {"{0:n0}", 999.5f, "1,000"},
        {"{0:n0}", std::int64_t{9007199254740993}, "9,007,199,254,740,993"},
        {"{0:0}", 2.5f, "3"},
        {"{0:0}", -0.4f, "0"},
        {"{0:0.00}", 1.005f, "1.01"},
        {"{0:0.00}", 0.0004, "0.00"},
        {"{0:0.##}%", 12.5f, "12.5%"},
        {"{0:0.##}%", 0.1f * 100, "10%"},
        {"{0:00} {0:D3}", 7, "07 007"},
        {"{0:0%}", 0.2f, "20%"},
        {"{{{0:n0}}}", "text", "{text}"},
    };
    for (const auto& [format, argument, expected] : cases) EXPECT_EQ(FormatText(format, argument), expected) << format;
    // Covers unclosed and stray braces, a missing or non-numeric index, an index past the
    // arguments and an unknown format.
    for (const char* bad : {"{", "}", "{0", "{}", "{x}", "{1}", "{0:q}"})
        EXPECT_THROW(FormatText(bad, 1), Error) << bad;
}

TEST_F(GameTest, GetBreaksLinesAndFormatsWhileRawDoesNeither) {
    // The raw string stores a backslash and an n, which Get turns into a real line break and Raw
    // returns untouched.
    PutTexts({{"key", R"({1}\n{0})"}});
    EXPECT_EQ(TextHelper::Get("key", 1, "two"), "two\n1");
    EXPECT_EQ(TextHelper::Raw("key"), R"({1}\n{0})");
    EXPECT_THROW(TextHelper::Raw("no such key"), Error);
}

TEST_F(HelpersTest, ALabelWaitsForTheTextsAndFollowsALanguageReload) {
    const auto label = Spawn("{rect: {}, Label: {text: waiting}, TextLocalize: {key: 렌}}")->GetComponent<Label>();
    const auto keyless = Spawn("{rect: {}, Label: {text: own}, TextLocalize: {}}")->GetComponent<Label>();
    RunFrames(2);
    EXPECT_EQ(label->Text(), "waiting");

    LoadShippedTables();
    RunFrames();
    EXPECT_EQ(label->Text(), "Wren");

    // This label is gone before the language changes, so the refresh below must cope with one that
    // no longer exists.
    Destroy(Spawn("{rect: {}, Label: {}, TextLocalize: {key: 렌}}"));
    RunFrames();
    // The order matters: the language decides which texts are loaded, and the refresh then hands
    // them to the labels without waiting for a frame.
    UserDataManager::Instance().Device->language = static_cast<int>(SystemLanguage::Korean);
    ASSERT_TRUE(GameDataManager::Instance().LoadLocalLanguageData());
    UserDataManager::Instance().ReflashTextLocalize();
    EXPECT_EQ(label->Text(), "렌");
    EXPECT_EQ(keyless->Text(), "own");
}

}  // namespace
}  // namespace game
