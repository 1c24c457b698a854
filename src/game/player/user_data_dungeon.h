#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/data/fields.h"
#include "game/player/user_data.h"
#include "game/player/user_data_character.h"
#include "game/player/user_data_item.h"
#include "game/player/user_data_mission.h"
#include "game/server/rt_records.h"

namespace game {

/// One stop of a run.
struct UserDataBattleSpot {
    EnumDataBattleSpotMethod method{};
    /// The `GameDataBattleSpot` row of a battle; 0 for other spots.
    int id = 0;
    /// The `GameDataDungeon` row, or the `GameDataDungeonSub` row of a sub-dungeon's spot.
    int dungeonId = 0;
    int roomId = 0;
    /// A chest spot's box ids, in order; a store spot's one store id.
    std::vector<int> customDatas;
    bool isCleared = false;
    FIELDS(method, id, dungeonId, roomId, customDatas, isCleared)
};

/// The run in progress, and all that is needed to take it up again where it was saved.
/// Its parts name one another by id and `createId`, never by pointer, so the links survive a save and a load.
struct UserDataDungeon : UserData {
    static constexpr const char* Name = "UserDataDungeon";

    /// Lays out a new run: every dungeon of the table, one after another.
    void MakeDungeon();
    /// Opens the run with a chest spot that holds these boxes, if there are any, and hands out their keys.
    void AddChestSpotAtFirst(const std::vector<int>& chestBoxIds);
    /// Rolls the spot behind a portal of that kind and makes it `playingSubDungeonSpot`.
    std::shared_ptr<UserDataBattleSpot> MakeSubDungeon(int dungeonKind);
    std::shared_ptr<UserDataBattleSpot> GetPlayingBattleSpot() const;
    void ClearBattleSpot();

    /// A negative size uses items up. Returns the stack, or null when none is left.
    std::shared_ptr<UserDataItem> AddItem(int id, int size);
    int ItemCount() const;
    std::shared_ptr<UserDataItem> GetItem(int id) const;

    void AddEquipItem(std::shared_ptr<UserDataEquipItem> equipItemData);
    /// Null when the run holds no such piece.
    std::shared_ptr<UserDataEquipItem> GetEquipItem(std::uint64_t createId) const;
    /// The piece that a character's slot names. Throws when the run does not hold it.
    const UserDataEquipItem& WornEquipItem(std::uint64_t createId) const;
    void RemoveEquipItem(std::uint64_t createId);

    /// The card of every deck entry of the team, repeats included.
    std::vector<int> GetHasCardIds(BattleTeam team) const;
    /// Which of fire, ice and lightning the team's cards offer, in order of first appearance.
    std::vector<EnumDataBattleAttr> GetSelectAbleAttrs(BattleTeam team) const;

    int coin = 0;
    int timeStartDays = 0, timeStartHours = 0, timeStartMinutes = 0, timeStartSeconds = 0;
    int timeNowDays = 0, timeNowHours = 0, timeNowMinutes = 0, timeNowSeconds = 0;
    /// The in-game clock.
    float gameTimeInternalHour = 0;
    /// In-game hours that the run has taken.
    float playTimeInternalHour = 0;
    int weatherPresetIndex = 0;
    /// The heroes and, during a battle, the monsters and chests.
    std::vector<std::shared_ptr<UserDataCharacter>> characters;
    std::vector<std::shared_ptr<UserDataItem>> items;
    std::vector<std::shared_ptr<UserDataEquipItem>> equipItems;
    int playingDungeonSpotIndex = 0;
    /// One more than the battles won along the main road.
    int dungeonLevel = 0;
    bool isFirstAttackTime = false;
    /// The seed of the pending rewards, or 0.
    int dungeonClearSeed = 0;
    DungeonState dungeonState = DungeonState::Init;
    bool dungeonClearedBattle = false;
    /// The sub-dungeon portal on offer, or -1.
    int dungeonSubPortalIndex = -1;
    bool dungeonClearedSubPortal = false;
    std::shared_ptr<UserDataMission> dungeonMission;
    /// The merchant's offers; absent until the store of this spot is first opened.
    std::optional<std::vector<std::shared_ptr<UserDataStoreItem>>> dungeonStoreItems;
    int continueCount = 0;
    std::optional<RTRankResult> lastRankData;
    std::vector<std::shared_ptr<UserDataBattleSpot>> playingBattleSpots;
    std::shared_ptr<UserDataBattleSpot> playingSubDungeonSpot;
    int adCount = 0;
    bool shownRewardAD = false;
    FIELDS(coin, timeStartDays, timeStartHours, timeStartMinutes, timeStartSeconds, timeNowDays, timeNowHours,
           timeNowMinutes, timeNowSeconds, gameTimeInternalHour, playTimeInternalHour, weatherPresetIndex, characters,
           items, equipItems, playingDungeonSpotIndex, dungeonLevel, isFirstAttackTime, dungeonClearSeed, dungeonState,
           dungeonClearedBattle, dungeonSubPortalIndex, dungeonClearedSubPortal, dungeonMission, dungeonStoreItems,
           continueCount, lastRankData, playingBattleSpots, playingSubDungeonSpot, adCount, shownRewardAD, version)
};

}  // namespace game
