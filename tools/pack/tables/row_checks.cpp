/*
 * Checks the table rows for missing fields, missing rows and ids that point nowhere. The simple
 * rules are data, in the lists below, and RowChecker walks them; rules that depend on a kind, a
 * method or an id's range have methods of their own. Paths are resolved on the rows as they were
 * written, which gives a fault its location, while the existence of a row is asked of the parsed
 * tables. CheckRows runs the checks one after another, and none relies on a result of an earlier
 * one.
 */
#include <fmt/format.h>

#include <algorithm>

#include "pack/tables/checks.h"

namespace pack {
namespace {

using namespace game;
using engine::FromValue;
using engine::Value;

// One rule: the records found at `within` in the rows of `table` must have something at each of
// the `fields`.
struct Required {
    const char* table;
    /// The record or list whose entries need the fields; empty for the row itself.
    const char* within;
    // Paths from the record, so "price.buy" looks inside the map `price`.
    std::vector<const char*> fields;
};

// A rule with a `within` applies only to the records that exist. A card without `data` therefore
// passes, whereas a character must have `stat`, because the rule for the row itself asks for it. A
// table may appear several times; its rules add up.
const Required kRequired[] = {
    {"GameDataCharacter", "", {"name", "kind", "mos", "stat", "aggressive", "startCards"}},
    {"GameDataCharacter", "stat", {"kind", "value", "operation", "delta"}},
    {"GameDataCard", "", {"name", "infomation", "tiar", "count", "attr", "target.team", "target.method", "target.mos"}},
    {"GameDataCard", "data", {"useStat", "value"}},
    {"GameDataBattleEffect", "", {"name", "effectType", "effectMethod"}},
    {"GameDataBattleEffect", "stat", {"kind", "operation"}},
    {"GameDataItem", "", {"name", "infomation", "catagory", "kind", "price.buy", "price.sell", "price.donation"}},
    {"GameDataEqiupItem", "", {"name", "grade", "weaponId", "job", "kind", "stat", "upgradeId"}},
    {"GameDataEqiupItem", "", {"price.buy", "price.sell", "price.donation"}},
    {"GameDataEqiupItem", "stat", {"kind", "operation", "value"}},
    {"GameDataVornStone", "", {"name", "infomation", "grade", "groupId", "useRate"}},
    {"GameDataVornStone", "", {"price.buy", "price.sell", "price.donation"}},
    {"GameDataDrop", "", {"getSize", "itemMethod"}},
    {"GameDataDrop", "items", {"id", "rate"}},
    {"GameDataChestBox", "", {"name", "shortname", "dropId", "battleCharacterId"}},
    {"GameDataStore", "items", {"kind", "id", "size", "rate"}},
    {"GameDataDungeon",
     "",
     {"name", "kind", "dayLightHour.day", "dayLightHour.night", "spotGroupIds", "showSubDungeon"}},
    {"GameDataDungeon", "specialSpotData", {"method", "startIndex", "endIndex"}},
    {"GameDataBattleSpotGroup", "", {"battleSpots"}},
    {"GameDataBattleSpotGroup", "battleSpots", {"id", "roomId"}},
    {"GameDataBattleSpot", "", {"method", "bgm.moveId", "bgm.battleId", "bgm.placeId"}},
    {"GameDataBattleSpot", "", {"position.cameraOffsetY", "position.space"}},
    {"GameDataBattleSpot", "monsters", {"id", "useIndex", "addLevel", "line"}},
    {"GameDataMonsterGroup", "", {"group"}},
    {"GameDataMonsterGroup", "group", {"situation", "id", "scale", "attr"}},
    {"GameDataSituationAlram", "", {"title", "message", "repeat"}},
    {"GameDataMission", "", {"name", "clearText", "grade", "condition.kind", "condition.isEndClear", "rewardDropId"}},
    {"GameDataAchievement", "", {"name", "clearText", "group.groupId", "group.order", "reward.kind", "reward.value"}},
};

// One rule: what stands at `path` in the rows of `table` must be the id of a row in `target`.
struct Reference {
    const char* table;
    const char* path;
    // Must be a table that TableSources knows, since HasRow looks the name up with at(), which
    // throws for others.
    const char* target;
};

// An id that is left out or null passes here; where it is needed, kRequired has to say so. For a
// list such as startCards the elements are checked one by one. Ids whose table depends on another
// field or on their own size are not listed, but checked in CheckDrops, CheckSpots and CheckGoals.
constexpr Reference kReferences[] = {
    {"GameDataCharacter", "startCards", "GameDataCard"},
    {"GameDataCharacter", "getCards", "GameDataCard"},
    {"GameDataCharacter", "baseEquipItem", "GameDataEqiupItem"},
    {"GameDataCharacter", "slot", "GameDataCharacterSlot"},
    {"GameDataCard", "battleEffect.id", "GameDataBattleEffect"},
    {"GameDataAttr", "attrEffect", "GameDataBattleEffect"},
    {"GameDataItem", "battleEffect.id", "GameDataBattleEffect"},
    {"GameDataEqiupItem", "attrTableId", "GameDataEqiupAttrTable"},
    {"GameDataEqiupItem", "upgradeId", "GameDataEqiupItemUpgrade"},
    {"GameDataEqiupItem", "optionId", "GameDataEquipItemOption"},
    {"GameDataVornStone", "battleEffect.id", "GameDataBattleEffect"},
    {"GameDataEquipItemDrop", "items.id", "GameDataEqiupItem"},
    {"GameDataVornStoneDrop", "items.id", "GameDataVornStone"},
    {"GameDataItemDrop", "items.id", "GameDataItem"},
    {"GameDataChestBox", "keyItemId", "GameDataItem"},
    {"GameDataChestBox", "dropId", "GameDataDrop"},
    {"GameDataChestBox", "battleCharacterId", "GameDataCharacter"},
    {"GameDataDungeon", "spotGroupIds", "GameDataBattleSpotGroup"},
    {"GameDataDungeonSub", "spotGroupId", "GameDataBattleSpotGroup"},
    {"GameDataBattleSpotGroup", "battleSpots.id", "GameDataBattleSpot"},
    {"GameDataBattleSpot", "monsters.id", "GameDataMonsterGroup"},
    {"GameDataBattleSpot", "story.id", "GameDataStory"},
    {"GameDataMonsterGroup", "group.id", "GameDataCharacter"},
    {"GameDataMonsterGroup", "group.dropId", "GameDataDrop"},
    {"GameDataSearchSpot", "dropIds", "GameDataSearchDrop"},
    {"GameDataSearchDrop", "characterId", "GameDataCharacter"},
    {"GameDataStory", "dialogs.characterId", "GameDataCharacter"},
    {"GameDataLittleHuman", "dialogId", "GameDataDialog"},
    {"GameDataSituationAlram", "linkedPopupId", "GameDataHelpPopup"},
    {"GameDataMission", "rewardDropId", "GameDataDrop"},
    {"GameDataSeasonReward", "rewards", "GameDataChestBox"},
    {"GameDataDailyLoginReward", "chestBoxId", "GameDataChestBox"},
};

/// The rows that the game names by number.
const std::pair<const char*, std::vector<int>> kFixedRows[] = {
    {"GameDataSystem", {1}},
    {"GameDataCharacterLevel", {1}},
    {"GameDataCharacter", {1, 5, 6}},
    {"GameDataCard", {1, 5, 19, 23, 26}},
    {"GameDataBattleEffect", {22, 39}},
    {"GameDataEqiupItem", {101, 102, 201, 202, 301, 302}},
    {"GameDataVornStone", {10006, 10007, 10008, 10009, 10011, 10012, 10013, 10016, 10018}},
    {"GameDataVornStoneDrop", {20001}},
    {"GameDataItem", {0, 7}},
    {"GameDataDrop", {3}},
    {"GameDataChestBox", {5}},
    {"GameDataDungeon", {1}},
    {"GameDataBattleSpot", {1, 10001, 10002, 10003, 10004}},
    {"GameDataSituationAlram", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
};

// The ids of these tables must run from 1 to the number of rows without a gap. With the rows 1, 2
// and 4 the count is 3, so row 3 is reported as missing.
constexpr const char* kCountedTables[] = {"GameDataMission", "GameDataNation", "GameDataSeasonReward",
                                          "GameDataDailyLoginReward"};

/// Relic stones, and each of the three kinds of pick table, have a block of this many ids.
constexpr int kIdBlock = 10000;

// Faults are added to the job as they are found, and checking goes on. Only a value that cannot be
// read, or an empty list given to First, ends a check early by throwing.
class RowChecker {
public:
    RowChecker(Job& job, const TableSources& tables) : job_(job), tables_(tables), data_(tables.Data()) {}

    void CheckFields() {
        for (const Required& required : kRequired) {
            for (const Value* record : tables_.Select(required.table, required.within)) {
                for (const char* field : required.fields) {
                    // Select leaves out nulls and finds nothing in an empty list, so both count as
                    // missing. A 0 counts as filled in.
                    if (Select(*record, field).empty())
                        job_.Fault(record->location, fmt::format("add '{}' here", field));
                }
            }
        }
    }

    void CheckExpectedRows() {
        for (const auto& [table, ids] : kFixedRows) {
            for (const int id : ids) Expect(table, id);
        }
        for (const char* table : kCountedTables) {
            for (int id = 1; id <= std::ssize(tables_.Rows(table)); ++id) Expect(table, id);
        }
        // These tables are keyed by an enumeration, and must have a row for each of its values.
        ExpectEveryEnumerator(data_.gameDataStat);
        ExpectEveryEnumerator(data_.gameDataAttr);
        ExpectEveryEnumerator(data_.gameDataCharacterUpgrade);
        ExpectEveryEnumerator(data_.gameDataDungeonSub);
        ExpectEveryEnumerator(data_.gameDataNaviMenu);
        ExpectEveryEnumerator(data_.gameDataWeather);
    }

    void CheckReferences() {
        for (const Reference& reference : kReferences) {
            for (const Value* id : tables_.Select(reference.table, reference.path)) Refer(*id, reference.target);
        }
        for (const Value* value : tables_.Select("GameDataDialog", "menus.value")) {
            // A menu's value names another dialog only when it is an integer; other values are
            // left alone.
            if (value->IsInt()) Refer(*value, "GameDataDialog");
        }
    }

    // Finds the table for ids whose meaning depends on the block of kIdBlock they fall in.
    // ReferToDrop does so for GameDataDrop; search drops and store offers have a simpler split of
    // their own.
    void CheckDrops() {
        for (const Value* id : tables_.Select("GameDataDrop", "items.id")) ReferToDrop(*id, "GameDataItemDrop");
        // Only a pick is resolved through an item table.
        for (const Value* id : tables_.Select("GameDataDrop", "baseItemIds")) ReferToDrop(*id, "GameDataItem");
        for (const Value* id : tables_.Select("GameDataSearchDrop", "dropId")) {
            // Only two tables are possible here, parted at 20000: 19999 is looked up among the
            // equipment drops, 20000 among the stone drops.
            Refer(*id, id->AsInt() < 2 * kIdBlock ? "GameDataEquipItemDrop" : "GameDataVornStoneDrop");
        }
        for (const Value* offer : tables_.Select("GameDataStore", "items")) {
            const Value& id = offer->At("id");
            // Used only if the offer is of the equipment kind. Ids below 10000 are then equipment
            // and the others stones; for other kinds the size of the id plays no part.
            const char* equipTable = id.AsInt() < kIdBlock ? "GameDataEqiupItem" : "GameDataVornStone";
            Refer(id, offer->At("kind").AsInt() == GameDataStore::_items::kEquipItemKind ? equipTable : "GameDataItem");
        }
    }

    // Checks the indexes and the method's data, which are not ids and so cannot be expressed in
    // kReferences.
    void CheckSpots() {
        for (const Value* monster : tables_.Select("GameDataBattleSpot", "monsters")) {
            const auto* group = data_.gameDataMonsterGroup.Find(FromValue<int>(monster->At("id")));
            const auto index = monster->At("useIndex").AsInt();
            // In a group of three entries -1, 0, 1 and 2 are allowed. An unknown group gives a
            // null pointer and is passed over, as CheckReferences already reports the id.
            if (group && (index < -1 || index >= std::ssize(group->group))) {
                job_.Fault(monster->location, "useIndex must be -1 or the index of an entry of the group");
            }
        }
        for (const Value& dungeon : tables_.Rows("GameDataDungeon")) {
            for (const Value* spot : Select(dungeon, "specialSpotData")) {
                CheckSpecialSpot(*spot);
                // The end may equal the count: with five spotGroupIds, 5 passes and 6 is a fault.
                if (spot->At("endIndex").AsInt() > std::ssize(Select(dungeon, "spotGroupIds"))) {
                    job_.Fault(spot->location, "endIndex can be at most the number of the dungeon's battles");
                }
            }
        }
        // Rows of this table get only the check of the method's data, not the limit on endIndex.
        for (const Value* spot : tables_.Select("GameDataDungeonSub", "specialSpotData")) CheckSpecialSpot(*spot);
    }

    // What a goal's `data` holds depends on its kind, so the kind is read first and only the parts
    // that are ids are looked up. Kinds not named here are not checked.
    void CheckGoals() {
        for (const Value* condition : tables_.Select("GameDataMission", "condition")) {
            const auto kind = FromValue<EnumDataMissionKind>(condition->At("kind"));
            // Here the whole list is cards, while for ElectricWave only the first entry is one.
            if (kind == EnumDataMissionKind::NotUseCard) ReferFrom(*condition, "data", 0, "GameDataCard");
            if (kind == EnumDataMissionKind::ElectricWave) Refer(First(*condition, "data"), "GameDataCard");
        }
        for (const Value* condition : tables_.Select("GameDataAchievement", "condition")) {
            using enum EnumDataAchiKind;
            switch (FromValue<EnumDataAchiKind>(condition->At("kind"))) {
                case Ace: Refer(First(*condition, "data"), "GameDataCharacter"); break;
                case EquipOptionAndWin: Refer(First(*condition, "data"), "GameDataEquipItemOption"); break;
                case AttrAndWin: Refer(First(*condition, "data"), "GameDataAttr"); break;
                // The first two entries are not ids of equipment, so the lookup starts at the
                // third.
                case DevilWeapon: ReferFrom(*condition, "data", 2, "GameDataEqiupItem"); break;
                default: break;
            }
        }
        for (const Value* reward : tables_.Select("GameDataAchievement", "reward")) {
            // The value is an id only when the reward is a chest box; for other kinds there is no
            // row to look up.
            if (FromValue<EnumDataSystemMoney>(reward->At("kind")) != EnumDataSystemMoney::ChestBox) continue;
            ReferFrom(*reward, "value", 0, "GameDataChestBox");
        }
    }

private:
    // For lists whose first entry must exist. Fail throws, so front() is never reached on an empty
    // list. The result refers into `record`, not into the local vector, and stays valid as long as
    // the record does.
    static const Value& First(const Value& record, const std::string& list) {
        const auto entries = Select(record, list);
        if (entries.empty()) record.Fail("add '" + list + "' here");
        return *entries.front();
    }

    void Expect(const std::string& table, int id) {
        if (tables_.HasRow(table, id)) return;
        // A missing row has no place in a file, so the fault carries an empty location and the
        // text names the table instead.
        job_.Fault({}, fmt::format("content/tables/{}: the game needs a row {}; add it", table, id));
    }

    template <class Record>
    void ExpectEveryEnumerator(const Table<Record>& table) {
        using Id = typename decltype(Record::id)::Number;
        // The enumeration is taken from the type of the record's id, so a value added to it is
        // asked for here without a change to this check.
        for (const auto& enumerator : engine::Enumerators<Id>()) Expect(table.Name(), enumerator.value);
    }

    // The fault is placed at the id itself, not at its row, so in a list it points at the wrong
    // element.
    void Refer(const Value& id, const char* target) {
        if (tables_.HasRow(target, FromValue<int>(id))) return;
        job_.Fault(id.location, fmt::format("{} has no row {}; add it, or name another", target, id.AsInt()));
    }

    // Entries before `firstIndex` are skipped unchecked. A list that is no longer than that gives
    // no fault, so a caller that needs entries must check the length itself.
    void ReferFrom(const Value& record, const char* list, std::size_t firstIndex, const char* target) {
        const auto ids = Select(record, list);
        for (std::size_t i = firstIndex; i < ids.size(); ++i) Refer(*ids[i], target);
    }

    void ReferToDrop(const Value& id, const char* lastBlock) {
        const char* const byBlock[] = {"GameDataItem", "GameDataEquipItemDrop", "GameDataVornStoneDrop", lastBlock};
        // The division gives the block: 7 is block 0, 10007 block 1 and 20001 block 2. The clamp
        // keeps the index inside the array, so 123456, which would be block 12, uses `lastBlock`,
        // and a negative id uses GameDataItem.
        Refer(id, byBlock[std::clamp(FromValue<int>(id) / kIdBlock, 0, 3)]);
    }

    // Serves dungeons and sub dungeons alike. Only the Store and Chest methods have their
    // customDatas checked.
    void CheckSpecialSpot(const Value& spot) {
        const auto method = FromValue<EnumDataBattleSpotMethod>(spot.At("method"));
        if (method == EnumDataBattleSpotMethod::Store) Refer(First(spot, "customDatas"), "GameDataStore");
        if (method != EnumDataBattleSpotMethod::Chest) return;

        const auto data = FromValue<std::vector<int>>(spot.At("customDatas"));
        // The size is tested first, since the rest reads the first two entries. [1, 2, 5, 6]
        // passes, with two ids after the header and at most 2 wanted. [1, 3, 5, 6] is a fault, as
        // 3 is more than the two ids that follow.
        if (data.size() < 2 || data[0] < 1 || data[0] > data[1] || data[1] > std::ssize(data) - 2) {
            job_.Fault(spot.location, "write customDatas as [fewest, most, then at least that many chest box ids]");
        }
        // Runs even after the fault above, so unknown chest boxes show up in the same run.
        ReferFrom(spot, "customDatas", 2, "GameDataChestBox");
    }

    Job& job_;
    const TableSources& tables_;
    const DataContainers& data_;
};

}  // namespace

void CheckRows(Job& job, const TableSources& tables) {
    RowChecker checker(job, tables);
    // Each check gets its own Attempt, so one that throws loses only its own remaining rows and
    // the next still starts. A new check must be added to this list to run.
    for (const auto check : {&RowChecker::CheckFields, &RowChecker::CheckExpectedRows, &RowChecker::CheckReferences,
                             &RowChecker::CheckDrops, &RowChecker::CheckSpots, &RowChecker::CheckGoals}) {
        job.Attempt([&] { (checker.*check)(); });
    }
}

}  // namespace pack
