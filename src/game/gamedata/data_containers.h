/*
 * Gathers the tables of static game data in one object, each under the name that finds its rows in
 * a JSON pack. The FIELDS list at the end drives both the general fill and the search by name, so
 * a table takes part only if it is listed there. MergeNumberedCharacters works apart from that
 * list and reads the pack itself, not the numbered tables.
 */
#pragma once

#include <map>
#include <string>

#include "game/gamedata/records/character_records.h"
#include "game/gamedata/records/dungeon_records.h"
#include "game/gamedata/records/item_records.h"
#include "game/gamedata/records/meta_records.h"
#include "game/gamedata/table.h"

namespace game {

/// From a table's name to its JSON array of rows.
using JsonPack = std::map<std::string, engine::Value>;

/// All static game data.
class DataContainers {
public:
    // Defined in the source file, as is the destructor, so the code that builds and destroys all
    // these tables is not repeated wherever the header is used.
    DataContainers();
    ~DataContainers();

    /// Adds the rows of each table in the pack, in the order of the members. A bad row stops it with a `DataError`
    /// that names the table and the row; the rows before it stay.
    void InitWithJSONPack(const JsonPack& pack);
    /// Adds the rows of GameDataCharacter1, GameDataCharacter2 and so on, up to the first that the pack lacks, to
    /// `gameDataCharacter`.
    void MergeNumberedCharacters(const JsonPack& pack);
    /// Throws for a name that is no table's.
    TableBase& TableNamed(const std::string& name);

    // These three strings are not in FIELDS, so a pack cannot set them. Listing one there would
    // not compile, as the code that walks the list calls Name() on each entry.
    std::string DataServerAddress;
    std::string GameName = "duskfallcards";
    std::string DataVersion = "ver1.00";

    // The quoted name has to match the pack's key letter for letter: a table that the pack lacks
    // is skipped without an error. It also has to be unique, or two tables would be filled from
    // the same rows.
    Table<GameDataSystem> gameDataSystem{"GameDataSystem"};
    Table<GameDataDailyLoginReward> gameDataDailyLoginReward{"GameDataDailyLoginReward"};
    Table<GameDataStat> gameDataStat{"GameDataStat"};
    Table<GameDataCharacter> gameDataCharacter{"GameDataCharacter"};
    // InitWithJSONPack fills this and the next four from the entries that MergeNumberedCharacters
    // adds to gameDataCharacter, so calling both on one pack reads those rows twice, into
    // different tables.
    Table<GameDataCharacter1> gameDataCharacter1{"GameDataCharacter1"};
    Table<GameDataCharacter2> gameDataCharacter2{"GameDataCharacter2"};
    Table<GameDataCharacter3> gameDataCharacter3{"GameDataCharacter3"};
    Table<GameDataCharacter4> gameDataCharacter4{"GameDataCharacter4"};
    Table<GameDataCharacter5> gameDataCharacter5{"GameDataCharacter5"};
    Table<GameDataCharacterLevel> gameDataCharacterLevel{"GameDataCharacterLevel"};
    Table<GameDataCharacterUpgrade> gameDataCharacterUpgrade{"GameDataCharacterUpgrade"};
    Table<GameDataCharacterSlot> gameDataCharacterSlot{"GameDataCharacterSlot"};
    Table<GameDataCharacterSlotInfo> gameDataCharacterSlotInfo{"GameDataCharacterSlotInfo"};
    Table<GameDataDungeon> gameDataDungeon{"GameDataDungeon"};
    // Looked up by dungeon kind, as SubDungeonPortal does for the name on its label.
    Table<GameDataDungeonSub> gameDataDungeonSub{"GameDataDungeonSub"};
    Table<GameDataMonsterGroup> gameDataMonsterGroup{"GameDataMonsterGroup"};
    Table<GameDataBattleSpot> gameDataBattleSpot{"GameDataBattleSpot"};
    Table<GameDataBattleSpotGroup> gameDataBattleSpotGroup{"GameDataBattleSpotGroup"};
    // A row's dropIds lead to rows of gameDataSearchDrop, which SearchSpot tries in the order
    // listed.
    Table<GameDataSearchSpot> gameDataSearchSpot{"GameDataSearchSpot"};
    Table<GameDataNaviMenu> gameDataNaviMenu{"GameDataNaviMenu"};
    Table<GameDataDrop> gameDataDrop{"GameDataDrop"};
    Table<GameDataSearchDrop> gameDataSearchDrop{"GameDataSearchDrop"};
    Table<GameDataEquipItemDrop> gameDataEquipItemDrop{"GameDataEquipItemDrop"};
    Table<GameDataVornStoneDrop> gameDataVornStoneDrop{"GameDataVornStoneDrop"};
    Table<GameDataItemDrop> gameDataItemDrop{"GameDataItemDrop"};
    Table<GameDataCard> gameDataCard{"GameDataCard"};
    Table<GameDataBattleEffect> gameDataBattleEffect{"GameDataBattleEffect"};
    Table<GameDataAttr> gameDataAttr{"GameDataAttr"};
    Table<GameDataEqiupItem> gameDataEqiupItem{"GameDataEqiupItem"};
    Table<GameDataEquipItemOption> gameDataEquipItemOption{"GameDataEquipItemOption"};
    Table<GameDataVornStone> gameDataVornStone{"GameDataVornStone"};
    Table<GameDataEqiupAttrTable> gameDataEqiupAttrTable{"GameDataEqiupAttrTable"};
    Table<GameDataEqiupItemUpgrade> gameDataEqiupItemUpgrade{"GameDataEqiupItemUpgrade"};
    Table<GameDataItem> gameDataItem{"GameDataItem"};
    // Looked up by WeatherCategory; the row's key leads to the text of the weather's name.
    Table<GameDataWeather> gameDataWeather{"GameDataWeather"};
    Table<GameDataStore> gameDataStore{"GameDataStore"};
    Table<GameDataChestBox> gameDataChestBox{"GameDataChestBox"};
    Table<GameDataLittleHuman> gameDataLittleHuman{"GameDataLittleHuman"};
    Table<GameDataDialog> gameDataDialog{"GameDataDialog"};
    Table<GameDataStory> gameDataStory{"GameDataStory"};
    Table<GameDataSituationAlram> gameDataSituationAlram{"GameDataSituationAlram"};
    Table<GameDataHelpPopup> gameDataHelpPopup{"GameDataHelpPopup"};
    Table<GameDataMission> gameDataMission{"GameDataMission"};
    Table<GameDataAchievement> gameDataAchievement{"GameDataAchievement"};
    Table<GameDataSeasonReward> gameDataSeasonReward{"GameDataSeasonReward"};
    Table<GameDataStoreGoods> gameDataStoreGoods{"GameDataStoreGoods"};
    Table<GameDataNation> gameDataNation{"GameDataNation"};
    Table<GameDataText> gameDataText{"GameDataText"};
    // This is also the order of filling, so a bad row leaves the tables before it filled and those
    // after it untouched. A new table has to be added here too, or it gets no rows from
    // InitWithJSONPack and TableNamed throws for its name.
    FIELDS(gameDataSystem, gameDataDailyLoginReward, gameDataStat, gameDataCharacter, gameDataCharacter1,
           gameDataCharacter2, gameDataCharacter3, gameDataCharacter4, gameDataCharacter5, gameDataCharacterLevel,
           gameDataCharacterUpgrade, gameDataCharacterSlot, gameDataCharacterSlotInfo, gameDataDungeon,
           gameDataDungeonSub, gameDataMonsterGroup, gameDataBattleSpot, gameDataBattleSpotGroup, gameDataSearchSpot,
           gameDataNaviMenu, gameDataDrop, gameDataSearchDrop, gameDataEquipItemDrop, gameDataVornStoneDrop,
           gameDataItemDrop, gameDataCard, gameDataBattleEffect, gameDataAttr, gameDataEqiupItem,
           gameDataEquipItemOption, gameDataVornStone, gameDataEqiupAttrTable, gameDataEqiupItemUpgrade, gameDataItem,
           gameDataWeather, gameDataStore, gameDataChestBox, gameDataLittleHuman, gameDataDialog, gameDataStory,
           gameDataSituationAlram, gameDataHelpPopup, gameDataMission, gameDataAchievement, gameDataSeasonReward,
           gameDataStoreGoods, gameDataNation, gameDataText)
};

}  // namespace game
