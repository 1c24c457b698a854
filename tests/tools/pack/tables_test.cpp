/*
 * Packs a copy of the game's own tables and texts together with one small extra file, and checks
 * the packed rows or the reported faults. The shipped content gives the extra file real rows and
 * texts to refer to. It must itself pack without a fault, because the tests expect either no fault
 * or just those that their own additions cause.
 */
#include "pack/tables.h"

#include "engine/base/files.h"
#include "engine/data/json.h"
#include "game/gamedata/game_data_manager.h"
#include "game/gamedata/table_file.h"
#include "support/game_test.h"

namespace pack {
namespace {

namespace fs = std::filesystem;
using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;

/// Packs the game's own tables and texts with one more file among them.
class PackTablesTest : public engine::EngineTest {
protected:
    PackTablesTest() {
        fs::create_directory(project.Path() / "content");
        // Copies, so that the extra files never touch the project's own content.
        for (const char* folder : {"content/tables", "content/texts"}) {
            fs::copy(game::ProjectFolder() / folder, project.Path() / folder, fs::copy_options::recursive);
        }
    }

    // Returns the faults of one packing. The extra file is removed afterwards, so calls in the
    // same test don't add up, while the packed output stays in `out` for the test to read. The
    // name must not be that of a copied file, which would be overwritten and then removed.
    std::vector<std::string> PackWith(const std::string& file, std::string_view yaml) {
        const fs::path path = project.Path() / "content" / file;
        Job::WriteFile(path, yaml);
        Job job{project.Path(), project.Path() / "out"};
        PackTables(job);
        fs::remove(path);
        return job.faults;
    }

    engine::TemporaryFolder project;
};

TEST_F(PackTablesTest, ATerseRowShipsWithEveryKey) {
    EXPECT_THAT(PackWith("tables/GameDataSearchDrop/z.yaml",
                         "{defaults: {rate: 0.1, dropId: 20001}, rows: [{id: 90, dropId: 10001, weather: [Rain]}]}"),
                testing::IsEmpty());
    const auto rows = game::LoadGZipFileToJSON(project.Path() / "out/tables/GameDataSearchDrop");
    // The row's own dropId wins over the default 20001, the rate comes from the defaults, Rain is
    // written as its number 3, and keys set in neither place are null.
    EXPECT_THAT(
        engine::WriteJson(rows),
        HasSubstr(R"({"id":90,"name":null,"rate":0.1,"characterId":null,"hour":null,"weather":[3],"dropId":10001})"));
}

TEST_F(PackTablesTest, EachFaultIsReportedOnceWithItsFileAndLine) {
    const struct {
        const char* file;
        const char* yaml;
        const char* fault;
    } cases[] = {
        {"tables/GameDataSearchSpot/z.yaml", "- id: 90\n  dropIds: [404]",
         "z.yaml:2: GameDataSearchDrop has no row 404"},
        {"tables/GameDataSearchSpot/z.yaml", "- {id: 90}\n- {id: 90}", "z.yaml:2: another row has this id"},
        {"tables/GameDataSearchSpot/z.yaml", "- {id: 90, dropId: [1]}", "did you mean 'dropIds'"},
        {"tables/GameDataSearchSpots.yaml", "[]", "there is no table"},
        {"tables/GameDataDrop/z.yaml", "- {id: 90, itemMethod: Item}", "z.yaml:1: add 'getSize'"},
        {"tables/GameDataDrop/z.yaml", "- {id: 90, itemMethod: Item, getSize: 0, baseItemIds: [30001]}",
         "GameDataItem has no row 30001"},
        {"tables/GameDataDailyLoginReward/z.yaml", "- {id: 90, chestBoxId: 1}", "the game needs a row 8"},
        {"tables/GameDataHelpPopup/z.yaml", "- {id: 90, title: 없는말}", "z.yaml:1: there is no text '없는말'"},
        {"tables/GameDataHelpPopup/z.yaml", "- {id: 90, title: 알림-약점-내용}", "take out its placeholder"},
        {"texts/z.yaml", "새말: {en: New}", "z.yaml:1: '새말' needs a text for ko"},
        {"texts/z.yaml", "새말: {en: '{0} of {1}', ko: '{0}개'}", "same placeholders"},
        {"texts/z.yaml", "새말: 'a { b'", "belongs to no placeholder"},
        {"texts/z.yaml", R"(새말: 'say "hi"')", "curly quotes"},
        {"texts/z.yaml", "브람: Bram\n렌: Robin", "z.yaml:2: '렌' has another text at content/texts/characters.yaml:1"},
    };
    for (const auto& test : cases) {
        // A single matcher demands exactly one fault, so a mistake that also set off follow-on
        // complaints would fail here.
        EXPECT_THAT(PackWith(test.file, test.yaml), ElementsAre(HasSubstr(test.fault))) << test.yaml;
    }
}

TEST_F(PackTablesTest, DocumentsMustSupplyEveryTemplateAndUseOnlyKnownKeys) {
    AddDocument("/test/popup", "children:\n  Title: {Label: {}, TextLocalize: {key: 없는말}}");
    AddDocument("/test/humans", "{asset: AssetDataIdToTemplate, list: [{id: 1, templateObject: /test/popup}]}");
    // Points the LittleHuman package at the test's list before packing. The list has a template
    // for id 1 only, so the missing id 2 must be reported.
    for (auto& package : game::GameDataManager::Instance().assetData->list) {
        if (package.packageKey == game::AssetPackageKey::LittleHuman) package.assetTable = "/test/humans";
    }
    // The text file adds nothing; both faults come from the documents above, in this order.
    EXPECT_THAT(PackWith("texts/z.yaml", "{}"), ElementsAre(HasSubstr("popup.yaml:2: there is no text"),
                                                            AllOf(HasSubstr("humans.yaml:1"), HasSubstr("id: 2"))));
}

}  // namespace
}  // namespace pack
