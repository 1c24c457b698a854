/*
 * Checks how typed tables are filled from a pack of JSON rows: which values are accepted, what a
 * bad row leaves behind, and how numbered character tables are joined. The helpers build row text,
 * and failures are expected as DataError.
 */
#include "game/gamedata/data_containers.h"

#include <gmock/gmock.h>

#include "engine/data/json.h"

namespace game {
namespace {

using engine::DataError;
using testing::HasSubstr;
using testing::ThrowsMessage;

// Takes the rows without their brackets, so that tests can join them with commas. Strings stay
// undecoded, which keeps their backslashes.
engine::Value Rows(const std::string& rows) {
    return engine::ParseJson("[" + rows + "]", engine::JsonStrings::Undecoded);
}

// getCards is raw JSON text, so a caller can pass a list, null or a value of the wrong type.
std::string Character(int id, const char* getCards = "null") {
    return fmt::format(R"({{"id": {}, "name": null, "job": null, "kind": 1, "mos": 1, "stat": null, "aggressive": 0,
        "startCards": [1], "getCards": {}, "baseEquipItem": null, "slot": null}})",
                       id, getCards);
}

TEST(DataContainersTest, NullsStayEmptyAndNumbersMayBeStrings) {
    DataContainers data;
    data.InitWithJSONPack({{"GameDataCard", Rows(R"(
        {"id": "7", "name": "a\"b\"", "tiar": null, "count": 0, "attr": 1003, "target": null,
         "data": [{"useStat": 2, "value": "1.5"}], "defenseStat": null, "battleEffect": null, "infomation": null})")}});

    const GameDataCard& card = data.gameDataCard[7];
    // The backslashes stay, but the last quote of the raw text is gone.
    EXPECT_EQ(card.name, R"(a\"b\)");
    EXPECT_EQ(card.attr, EnumDataBattleAttr::Fire);
    EXPECT_EQ(card.data.at(0).value * 2, 3);
    // An empty number differs from zero: count holds 0 and still tests true, while tiar tests
    // false and is unequal to 0. Arithmetic on an empty one throws.
    EXPECT_TRUE(card.count && !card.tiar && !card.target.team && card.tiar != 0);
    EXPECT_TRUE(card.battleEffect.empty() && card.infomation.empty());
    EXPECT_THROW((void)(card.tiar + 1), DataError);
    EXPECT_THAT([&] { data.gameDataCard[8]; }, ThrowsMessage<DataError>(HasSubstr("GameDataCard has no row 8")));
}

TEST(DataContainersTest, ABadRowStopsTheFillAndIsNamed) {
    const std::string good = R"({"id": 1, "name": "", "dropIds": [1]})";
    // Null is fine for dropIds, so the first row fails only by its repeated id. 4294967298 is 2 to
    // the 32nd plus 2, and would pass as id 2 if it were cut to 32 bits.
    for (const char* bad : {
             R"({"id": 1, "name": "", "dropIds": null})",
             R"({"id": null, "name": "", "dropIds": null})",
             R"({"id": 7.5, "name": "", "dropIds": null})",
             R"({"id": "seven", "name": "", "dropIds": null})",
             R"({"id": 4294967298, "name": "", "dropIds": null})",
             R"({"id": 2, "dropIds": null})",
             R"({"id": 2, "name": "", "dropIds": [null]})",
             R"({"id": 2, "name": "", "dropIds": 3})",
             "2",
         }) {
        DataContainers data;
        const JsonPack pack{{"GameDataSearchSpot", Rows(good + "," + bad)},
                            {"GameDataNaviMenu", Rows(R"({"id": 1, "key": "", "information": ""})")}};
        EXPECT_THAT([&] { data.InitWithJSONPack(pack); },
                    ThrowsMessage<DataError>(HasSubstr("GameDataSearchSpot, row 2")))
            << bad;
        // The good row before the bad one stays, and the table after it is never filled.
        EXPECT_EQ(data.gameDataSearchSpot.Count(), 1);
        EXPECT_EQ(data.gameDataNaviMenu.Count(), 0);
    }
}

TEST(DataContainersTest, NumberedCharacterTablesJoinUpToTheFirstGap) {
    DataContainers data;
    const JsonPack pack{{"GameDataCharacter", Rows(Character(9, "[4]"))},
                        {"GameDataCharacter1", Rows(Character(2))},
                        {"GameDataCharacter3", Rows(Character(3))}};
    data.InitWithJSONPack(pack);
    data.MergeNumberedCharacters(pack);

    std::vector<int> ids;
    for (const GameDataCharacter& row : data.gameDataCharacter) ids.push_back(row.id);
    // Rows are appended in table order, not sorted by id. GameDataCharacter2 is absent, so the
    // joining stops before table 3, which is still filled as a table of its own.
    EXPECT_THAT(ids, testing::ElementsAre(9, 2));
    EXPECT_TRUE(data.gameDataCharacter3.Contains(3));
    EXPECT_THROW(data.MergeNumberedCharacters({{"GameDataCharacter1", Rows(Character(5, "4"))}}), DataError);
}

}  // namespace
}  // namespace game
