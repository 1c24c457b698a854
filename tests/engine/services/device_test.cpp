/*
 * Checks which addresses the device service agrees to open, where its unique id is kept, and how
 * locale names become language numbers and names. The first two go through the app's Device, the
 * last needs no engine at all.
 */
#include "engine/services/device.h"

#include "support/engine/engine_test.h"

namespace engine {
namespace {

using DeviceTest = EngineTest;

TEST_F(DeviceTest, OpensOnlyWebAndMarketAddresses) {
    Device& device = App().Service<Device>();
    // The scheme has to stand at the very start, and a space spoils an address. The $(c) must come
    // through untouched, not be expanded as a shell would.
    for (const char* url : {"https://example.org/a?b=$(c)", "file:///etc/passwd", "--help", "", "http://a b",
                            "javascript:http://", "market://details?id=duskfall"}) {
        device.OpenUrl(url);
    }
    EXPECT_THAT(device.OpenedUrls(),
                testing::ElementsAre("https://example.org/a?b=$(c)", "market://details?id=duskfall"));
}

TEST_F(DeviceTest, TheUniqueIdStaysWithTheDataFolder) {
    const std::string id = App().Service<Device>().UniqueId();
    // With the seed cleared, an equal id after the restart has to come from the data folder and
    // not from repeatable random numbers.
    options.seed.reset();
    Restart();
    EXPECT_EQ(App().Service<Device>().UniqueId(), id);

    options.dataFolder /= "another";
    Restart();
    EXPECT_NE(App().Service<Device>().UniqueId(), id);
}

TEST(SystemLanguage, LocalesGiveTheNumbersAndNamesThatTablesUse) {
    const std::tuple<const char*, int, const char*> cases[] = {{"ko_KR.UTF-8", 23, "Korean"},
                                                               {"en", 10, "English"},
                                                               {"zh_TW.UTF-8", 41, "ChineseTraditional"},
                                                               {"C.UTF-8", 42, "Unknown"}};
    for (const auto& [locale, number, name] : cases) {
        EXPECT_EQ(static_cast<int>(LanguageFromLocale(locale)), number);
        EXPECT_EQ(LanguageName(LanguageFromLocale(locale)), name);
    }
    // A number without a name comes back as its digits.
    EXPECT_EQ(LanguageName(SystemLanguage{999999}), "999999");
}

}  // namespace
}  // namespace engine
