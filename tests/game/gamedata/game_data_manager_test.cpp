/*
 * Checks how game data is loaded and how its rows become texts, effects, voices and weather. The
 * LoadTest cases set tables on a test server or damage cached files, restart online or offline,
 * and then run Load, which drives the manager's coroutine to its end. The GameTest cases work on
 * tables that are already there and replace single rows, texts or asset tables. Load order matters
 * in the first group, since an earlier load fills the cache that a later offline one reads.
 */
#include "game/gamedata/game_data_manager.h"

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/services/device.h"
#include "engine/storage/files.h"
#include "game/core/voice_pack.h"
#include "game/gamedata/table_file.h"
#include "game/player/user_data_manager.h"
#include "support/game_test.h"
#include "support/test_server.h"

namespace game {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

GameDataManager& Manager() {
    return GameDataManager::Instance();
}

class LoadTest : public ServerTest {
protected:
    // Starts the load as a coroutine on the manager and runs the game until it completes. Progress
    // is cleared first, so an empty list afterwards means that this load reported nothing.
    LoadResult Load() {
        progress.clear();
        const Completion<LoadResult> loaded;
        Manager().StartRoutine(LoadRoutine(loaded));
        EXPECT_TRUE(RunUntil([&] { return loaded.IsDone(); }));
        return loaded.Result();
    }

    // The completion is taken by value, so the coroutine holds its own handle, and completing it
    // is seen by the caller's. The callback is a local here because it must outlive the suspended
    // InitRoutine.
    Routine LoadRoutine(Completion<LoadResult> loaded) {
        const std::function<void(float)> record = [this](float value) { progress.push_back(value); };
        loaded.Complete(co_await Manager().InitRoutine({}, {}, record));
    }

    std::vector<float> progress;
};

TEST_F(LoadTest, AChangedTableIsLoadedAndThenPlaysFromTheCache) {
    ASSERT_TRUE(Load());
    EXPECT_EQ(progress.back(), 1);
    ASSERT_TRUE(Load());
    // The data is already loaded, so a second load succeeds without reporting any progress.
    EXPECT_TRUE(progress.empty());

    server->SetTable("GameDataHelpPopup", R"([{"id": 77, "title": "렌"}])");
    RestartOnline();
    ASSERT_TRUE(Load());
    // Only the list of tables is spoilt, not the tables. The offline load must still find the
    // changed row in the cache, and its only report is -1.
    ReplaceFile(TableCacheFolder() / "GameDataList.json", "no table");

    RestartOffline();
    ASSERT_TRUE(Load());
    EXPECT_THAT(progress, ElementsAre(-1));
    EXPECT_EQ(TextHelper::Get(GameDataManager::GetData().gameDataHelpPopup[77].title), "Wren");
}

TEST_F(LoadTest, WithoutAServerTheShippedCopyStandsInForADamagedTable) {
    // The first load fills the cache, so the files damaged next are ones that the offline start
    // would otherwise read.
    ASSERT_TRUE(Load());
    const int cardCount = GameDataManager::GetData().gameDataCard.Count();
    for (const char* name : {"GameDataCard", "GameDataTextEnglish", "GameDataRetired"}) {
        ReplaceFile(CachedTablePath(name), "damaged");
    }
    RestartOffline();
    ASSERT_EQ(Load().error, "");
    EXPECT_EQ(GameDataManager::GetData().gameDataCard.Count(), cardCount);
}

TEST_F(LoadTest, AFailedLoadSaysWhyAndCanBeTriedAgain) {
    RestartOffline();
    // Nothing has been loaded into the cache yet, so the offline load fails and names a table it
    // lacks.
    EXPECT_THAT(Load().error, HasSubstr("GameDataSystem"));

    // An empty title is accepted, but row 2 has none at all and stops the load.
    server->SetTable("GameDataHelpPopup", R"([{"id": 1, "title": ""}, {"id": 2}])");
    RestartOnline();
    EXPECT_THAT(Load().error, HasSubstr("GameDataHelpPopup, row 2"));
    EXPECT_FALSE(Manager().IsLoaded());
    EXPECT_FALSE(Manager().Datas) << "the tables filled before the bad row were left to be read";

    server->SetTable("GameDataHelpPopup", "[]");
    // The retry needs no restart, and a table with no rows counts as loaded.
    EXPECT_TRUE(Load());
    EXPECT_TRUE(Manager().IsLoaded());
}

// Both rows carry the same text, so the repeated key alone is the error. The local texts are
// loaded first, and must survive whole: the key still gives Wren and not Ren, and the message for
// the failed load can be looked up.
TEST_F(LoadTest, TextsThatNameAKeyTwiceLeaveTheTextsAsTheyWere) {
    server->SetTable("GameDataTextEnglish",
                     R"([{"id": 1, "key": "렌", "text": "Ren"}, {"id": 2, "key": "렌", "text": "Ren"}])");
    RestartOnline();
    ASSERT_TRUE(Manager().LoadLocalLanguageData());
    EXPECT_THAT(Load().error, HasSubstr("stands twice"));
    EXPECT_EQ(TextHelper::Get("렌"), "Wren");
    EXPECT_THAT(TextHelper::Get("게임데이터로드실패"), HasSubstr("could not be loaded")) << "the failure can be told";
}

TEST_F(LoadTest, TheLanguageIsTheForcedOneOrTheChosenOneOrTheDevicesOrEnglish) {
    using enum SystemLanguage;
    constexpr int kDevices = UserDataDevice::kSystemLanguage;
    // A forced language wins over the chosen one, and a chosen one over the device's. Japanese
    // falls back to English. In the last case the texts are Korean by force, while the setting
    // still reads English, as chosen.
    const struct {
        SystemLanguage device;
        int chosen;
        bool forceKorean;
        const char* text;
        const char* setting;
    } cases[] = {
        {Korean, kDevices, false, "낮에는 공격력이 8 오릅니다.", "시스템 언어"},
        {Japanese, kDevices, false, "+8 attack by day.", "System language"},
        {English, 23, false, "낮에는 공격력이 8 오릅니다.", "한국어"},
        {English, 10, true, "낮에는 공격력이 8 오릅니다.", "English"},
    };
    for (const auto& test : cases) {
        RestartOnline();
        App().Service<Device>().systemLanguage = test.device;
        UserDataManager::Instance().Device->language = test.chosen;
        if (test.forceKorean)
            Manager().systemAssetData->language = {.kind = LanguageKind::Custom, .custonLanguage = 23};
        ASSERT_TRUE(Load());
        // The value 7.9 is shown as 8 in both languages.
        EXPECT_EQ(TextHelper::Get("옵션-햇살-설명", 7.9f), test.text);
        EXPECT_EQ(Manager().GetLanguageString(), test.setting);
    }
}

TEST_F(LoadTest, TheEarlyTextsComeFromTheShippedCopyWhenTheCacheIsDamaged) {
    ReplaceFile(CachedTablePath("GameDataTextEnglish"), "damaged");
    ASSERT_TRUE(Manager().LoadLocalLanguageData());
    EXPECT_EQ(TextHelper::Get("렌"), "Wren");
    // The early texts are read without filling the tables, so Datas is still null.
    EXPECT_FALSE(Manager().Datas);
}

TEST_F(GameTest, SingleTablesCanBeReplacedAndReadAgain) {
    Manager().ResettingFromServerGameData("GameDataHelpPopup", R"([{"id": 77, "title": null}])");
    EXPECT_EQ(Tables().gameDataHelpPopup.Count(), 1);
    EXPECT_TRUE(Manager().ResettingFromGZipfile("GameDataHelpPopup"));
    // Row 77 came only from the replacement, so its absence shows that the file was read again and
    // took the table's place.
    EXPECT_FALSE(Tables().gameDataHelpPopup.Contains(77));
    EXPECT_FALSE(Manager().ResettingFromGZipfile("GameDataNothing"));
}

// A bare [attack] shows the first data value and [attack1] the second, while [x] leaves no trace.
// Fire turns 1.5 into 1.5 x 1.2 = 180%, in green, and Ice into 1.5 x 0.5 = 75%, in red. None shows
// a plain 150% although its row holds a bonus of 9.
TEST_F(GameTest, CardDescriptionsShowTheirValuesInTheColourOfTheirBonus) {
    PutRows(&DataContainers::gameDataAttr,
            "[{id: Fire, cardBonus: 1.2}, {id: Ice, cardBonus: 0.5}, {id: None, cardBonus: 9}]");
    PutTexts(
        {{"good", "[attack][x], [attack1]"}, {"unclosed", "[attack"}, {"beyond", "[attack2]"}, {"odd", "[attacks]"}});
    const auto describe = [](const char* attr, const char* key) {
        PutRows(
            &DataContainers::gameDataCard,
            fmt::format("[{{id: 900, attr: {}, infomation: {}, data: [{{value: 1.5}}, {{value: 0.1}}]}}]", attr, key));
        UserDataCharacter hero;
        // The hero gets the card's own attribute, so the two match in each case.
        hero.nowAttr = *ParseEnum<EnumDataBattleAttr>(attr);
        return GameDataManager::GetCardInformation(900, &hero, true);
    };

    EXPECT_EQ(describe("None", "good"), "150%, 10%");
    EXPECT_EQ(describe("Fire", "good"), "<color=#00FF00FF>180%</color>, <color=#00FF00FF>12%</color>");
    EXPECT_EQ(describe("Ice", "good"), "<color=#FF0000FF>75%</color>, <color=#FF0000FF>5%</color>");
    // There are only two data values, so [attack2] points past the end. It throws, as do a tag
    // without its bracket and an unknown word.
    for (const char* bad : {"unclosed", "beyond", "odd"}) EXPECT_THROW(describe("None", bad), Error) << bad;
}

TEST_F(GameTest, StatsGearAndStonesReadAsAPlayerExpects) {
    // Armor is kept in tenths of a percent and Speed in thousandths of a second.
    EXPECT_EQ(GameDataManager::GetStatValueString(EnumDataStat::Armor, 125), "12.5%");
    EXPECT_EQ(GameDataManager::GetStatValueString(EnumDataStat::Speed, 3400), "3.4s");
    EXPECT_EQ(GameDataManager::GetStatValueString(EnumDataStat::Hp, 1200), "1,200");

    // Speed on gear is a factor on the wait: 0.85 leaves 85% of it, shown as -15%.
    PutRows(&DataContainers::gameDataEqiupItem, R"([{id: 900, grade: Rare, upgradeId: 1, optionId: 1,
        stat: [{kind: Attack, value: 10.9}, {kind: Speed, value: 0.85}]}])");
    UserDataEquipItem piece(1, 900, 2);
    piece.attr = EnumDataBattleAttr::Ice;
    EXPECT_EQ(GameDataManager::GetEquipItemInformation(piece),
              "ATK 12  |  Speed -15% wait time\n20% chance to deal double damage.\n#Ice #Keen ");

    // The options are pairs of an HP limit and a damage factor, so 0.3 and 1.5 read as +50% at 30%
    // HP or less. The pair with the higher limit is listed first, though it stands second in the
    // row.
    PutRows(&DataContainers::gameDataVornStone, "[{id: 10018, options: [0.1, 1.2, 0.3, 1.5]}]");
    EXPECT_EQ(GameDataManager::GetVornStoneOption(10018),
              "At 30% HP or less: +50% damage\nAt 10% HP or less: +20% damage");

    // The inner call turns a language into a nation code, and the outer one turns the code into a
    // name. Both answer US for what they don't know.
    EXPECT_EQ(Manager().GetNationNameByCode(Manager().GetNationNameByLanguage("Korean")), "South Korea");
    EXPECT_EQ(Manager().GetNationNameByCode("??"), "US");
    EXPECT_EQ(Manager().GetNationNameByLanguage("Unknown"), "US");
}

TEST_F(GameTest, TheFactoryTakesTheFirstEntryAndNamesAMissingOne) {
    AddDocument("/test/things", "{library: {first: {}, second: {}}}");
    AddDocument("/test/table", R"({asset: AssetDataIdToTemplate,
        list: [{id: 1, templateObject: /test/things/first}, {id: 1, templateObject: /test/things/second}]})");
    // All packages are pointed at the same table, so whichever one a factory method uses, it finds
    // these two entries for id 1.
    for (auto& package : Manager().assetData->list) package.assetTable = "/test/table";

    EXPECT_EQ(Manager().CreateItemModel(1)->Name(), "first");
    // A missing effect gives null, whereas a missing item model throws and names its kind and id.
    EXPECT_FALSE(Manager().CreateWeaponAttrEffect(2));
    EXPECT_THAT([] { Manager().CreateItemModel(2); },
                testing::ThrowsMessage<Error>(HasSubstr("ItemModel has no template 2")));
}

TEST_F(GameTest, AVoicePlaysOnlyWithSoundOnAndIsTakenAwayAfterwards) {
    const Ref<Object> hero = Spawn("{base: /voices/warrior}");
    AudioListener::SetVolume(0);
    Manager().PlayVoiceAudio(hero->GetTransform(), VoiceAudioCategory::Attack, 1);
    // With the volume at 0 no child is made at all, rather than a silent one.
    EXPECT_EQ(hero->GetTransform()->ChildCount(), 0);

    AudioListener::SetVolume(1);
    Manager().PlayVoiceAudio(hero->GetTransform(), VoiceAudioCategory::Attack, 1);
    EXPECT_TRUE(hero->GetComponentInChildren<AudioSource>()->IsPlaying());
    // The sound hangs on the hero as a child object, which must be gone after this time so that
    // voices don't pile up.
    RunSeconds(5.1f);
    EXPECT_EQ(hero->GetTransform()->ChildCount(), 0);
}

TEST_F(GameTest, RandomWeatherIsAnyButSnow) {
    const auto weather = App().GetContent().Load<AssetDataWeather>("/assets/weather");
    std::set<WeatherCategory> seen;
    // Enough draws that a kind missing by chance is very unlikely. The set sorts by enum value, so
    // the exact match below shows both that the four kinds occur and that Snow doesn't.
    for (int i = 0; i < 200; ++i) seen.insert(weather->GetRandomWeatherData()->category);
    using enum WeatherCategory;
    EXPECT_THAT(seen, ElementsAre(ClearSky, Cloud, Fog, Rain));
}

}  // namespace
}  // namespace game
