/*
 * Runs the updater against a local test server and checks what it downloads, what progress it
 * reports and what the cache holds afterwards. Synchronise empties the progress and the server's
 * request log first, so the checks that follow see one start alone. The cache outlives the call,
 * which makes a second call in the same test a later start. Between calls the tests change tables
 * on the server, damage a cached file or prepare faulty replies.
 */
#include "game/gamedata/velk_game_data_updater.h"

#include "engine/storage/codecs.h"
#include "engine/storage/files.h"
#include "game/gamedata/table_file.h"
#include "support/test_server.h"

namespace game {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

constexpr const char* kTable = "GameDataNation";
constexpr const char* kNewRows = R"([{"id":1}])";

class UpdaterTest : public ServerTest {
protected:
    /// One start of the game: the synchronisation, then the English texts.
    void Synchronise() {
        progress.clear();
        server.ForgetRequests();
        const auto updater = Object::Create("Updater")->AddComponent<VelkGameDataUpdater>();
        Finish(updater->StartRoutine(updater->BegenJsonUpdateRoutine([this](float p) { progress.push_back(p); })));
        // Runs only after the table update has ended, so a text table comes last among the
        // downloads.
        Finish(updater->StartRoutine(updater->DownloadLanguageFile("English")));
    }

    static void Finish(const RoutineHandle& routine) {
        // A routine that doesn't end fails the test here instead of leaving the later checks to
        // puzzle over.
        EXPECT_TRUE(RunUntil([&] { return !routine.IsRunning(); }));
    }

    // Keeps the order of the requests, which ElementsAre checks as well.
    std::vector<std::string> Downloads() {
        std::vector<std::string> keys;
        for (const Form& form : server.Forms(kDataDownloadRoute)) keys.emplace_back(*form.Find("key"));
        return keys;
    }

    // Goes through the game's own loader, so the file must decipher and parse. Writing it out
    // again gives compact JSON, the form that kNewRows has.
    static std::string CachedJson(std::string_view name) {
        return WriteJson(LoadGZipFileToJSON(CachedTablePath(name)));
    }

    std::vector<float> progress;
};

TEST_F(UpdaterTest, AFirstStartSeedsTheCacheAndFetchesOnlyWhatIsNotShipped) {
    server->SetTable("GameDataNew", kNewRows);
    Synchronise();

    EXPECT_THAT(Downloads(), ElementsAre("GameDataNew"));
    EXPECT_EQ(CachedJson("GameDataNew"), kNewRows);
    // The Korean texts were not asked for, yet the cache has them, byte for byte as shipped.
    EXPECT_EQ(ReadWholeFile(CachedTablePath("GameDataTextKorean")).value(),
              ReadWholeFile(ShippedTablePath("GameDataTextKorean")));
    EXPECT_TRUE(std::ranges::is_sorted(progress));
    EXPECT_EQ(progress.back(), 1);
    // Compares the whole encoded form, so the order of the fields counts too.
    EXPECT_EQ(server.Forms(kDataDownloadRoute).at(0).Encode(),
              "id=corvel&pw=" + App().Setting("dataPassword") +
                  "&gamename=duskfallcards&version=ver1.00&key=GameDataNew&ext=json&authKey=" +
                  App().Setting("accessKey") + "&useGzip=True");
}

TEST_F(UpdaterTest, ALaterStartFetchesWhatChangedOrIsDamagedAndOnlyItsOwnLanguage) {
    Synchronise();
    Synchronise();
    // With nothing to fetch the callback isn't called, not even with 1.
    EXPECT_THAT(progress, IsEmpty());

    for (const char* name : {kTable, "GameDataTextEnglish", "GameDataTextKorean"}) server->SetTable(name, kNewRows);
    ReplaceFile(CachedTablePath("GameDataCard"), "damaged");
    Synchronise();

    EXPECT_THAT(Downloads(), ElementsAre("GameDataCard", kTable, "GameDataTextEnglish"));
    // The first routine fetches two tables, hence 0, 1/2 and 2/2. The English texts come from the
    // second routine, which isn't given the callback.
    EXPECT_THAT(progress, ElementsAre(0, 0.5, 1));
    EXPECT_EQ(CachedJson(kTable), kNewRows);
}

TEST_F(UpdaterTest, WithoutAListTheCacheStands) {
    Synchronise();
    for (const auto fault : {ServerFault::Status500, ServerFault::HtmlPage, ServerFault::Garbage}) {
        server.Break(kDataListRoute, fault);
        Synchronise();
        // The constant arrives through the progress callback in place of a fraction, and nothing
        // follows it.
        EXPECT_THAT(progress, ElementsAre(VelkGameDataUpdater::kNoList));
        EXPECT_THAT(Downloads(), IsEmpty());
    }
    RestartOffline();
    Synchronise();
    EXPECT_THAT(progress, ElementsAre(VelkGameDataUpdater::kNoList));
    EXPECT_NO_THROW(CachedJson(kTable));
}

TEST_F(UpdaterTest, ABadDownloadLeavesTheOldFile) {
    Synchronise();
    const auto before = ReadWholeFile(CachedTablePath(kTable));
    server->SetTable(kTable, kNewRows);
    const std::string whole = Gzip(kNewRows);

    // Each reply is wrong in one way: a good body under a 404, a stream cut after 20 bytes, an
    // intact but empty list, and no body.
    const localserver::Reply replies[] = {{404, whole}, {200, whole.substr(0, 20)}, {200, Gzip("[]")}, {200, ""}};
    for (const auto& reply : replies) {
        server.Can(kDataDownloadRoute, reply);
        Synchronise();
        // The table is asked for again in each round, because the refused download left the old
        // file in place.
        EXPECT_THAT(Downloads(), ElementsAre(kTable));
        EXPECT_EQ(ReadWholeFile(CachedTablePath(kTable)), before);
    }
}

TEST_F(UpdaterTest, AListCannotNameAPathAndItsKeysAreNotRewritten) {
    // The list is written as a Python literal, with single quotes and a bare None. The key
    // NoneTrue has those words inside quotes, where the conversion must leave them alone.
    server.Can(kDataListRoute, {200,
                                "{'fileList': [{'key': '../Escape', 'crc': 1}, {'key': '/tmp/x', 'crc': 1},"
                                "{'key': 'NoneTrue', 'crc': 1}], 'aseKey': None}"});
    Synchronise();
    EXPECT_THAT(Downloads(), ElementsAre("NoneTrue", "GameDataTextEnglish"));
}

}  // namespace
}  // namespace game
