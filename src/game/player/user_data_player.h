#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/data/fields.h"
#include "game/gamedata/asset_data.h"
#include "game/player/player_enums.h"
#include "game/player/user_data.h"
#include "game/player/user_data_item.h"
#include "game/server/rt_records.h"

namespace game {

/// Lifetime statistics and collections.
struct UserDataGameSystem {
    void AddUseCardId(int cardId) { ++cardUseCounts[cardId]; }

    double totalPlayTime = 0;
    int totalDungeonEnteredCount = 0;
    int totalGetCardCount = 0;
    std::vector<int> gettedCardIds;
    std::vector<int> gettedEquipItems;
    int highscoreDungeonLevel = 0;
    float highscorePlayTimeInternalHour = 0;
    FIELDS(totalPlayTime, totalDungeonEnteredCount, totalGetCardCount, gettedCardIds, gettedEquipItems,
           highscoreDungeonLevel, highscorePlayTimeInternalHour)

    /// How often each card was played since the game started. Not saved.
    std::map<int, int> cardUseCounts;
};

struct UserDataAchievement {
    int id = 0;
    int clearedCount = 0;
    bool isCompleted = false;
    /// The reward has been claimed.
    bool isConfirm = false;
    FIELDS(id, clearedCount, isCompleted, isConfirm)
};

/// What happened to diamonds and chest boxes while the server was out of reach, kept until it has been told.
struct UserDataOfflineHistory {
    bool IsEmpty() const;
    void Clear() { *this = {}; }

    /// The net change, in hundredths.
    int diamondHistory = 0;
    std::vector<int> addChestBoxHistory;
    std::vector<int> removeChestBoxHistory;
    std::vector<int> addBuyChestBoxHistory;
    std::vector<int> removeBuyChestBoxHistory;
    /// The achievements whose rewards were claimed into this history. Each is claimed again from the server before
    /// the history is told, and its reward leaves the history, so that a claim made meanwhile on another device is
    /// paid once.
    std::vector<int> claimedAchievementIds;
    FIELDS(diamondHistory, addChestBoxHistory, removeChestBoxHistory, addBuyChestBoxHistory, removeBuyChestBoxHistory,
           claimedAchievementIds)
};

/// Diamonds that an earlier version asked the server for, kept until it was known whether it paid them. No act writes
/// one now: an act waits for the server's word under its id.
struct UserDataClaim {
    /// Both in hundredths. An amount of 0 is no claim.
    int amount = 0;
    int balanceBefore = 0;
    FIELDS(amount, balanceBefore)
};

/// An act that pays or spends at the server. It is written into the save with its id before its request leaves, and
/// stays there until the server's word on it has been heard: a resend carries the same id and the same request, at
/// once or at a later start, so the server carries it out once, and answers it again from its receipt.
struct UserDataAct {
    std::string id;
    std::string route;
    /// The request record as it is sent; none for a route that takes none.
    std::optional<std::string> requestData;
    /// What a gift at the merchant took out of the bag before the server was asked: it goes back, should the server
    /// refuse the gift.
    std::vector<UserDataItem> givenItems;
    std::vector<UserDataEquipItem> givenEquipItems;
    FIELDS(id, route, requestData, givenItems, givenEquipItems)
};

/// Everything that lasts from run to run.
struct UserDataPlayer : UserData {
    static constexpr const char* Name = "UserDataPlayer";

    /// Hands out the next instance id, unique among all characters, items and equipment this player ever had.
    std::uint64_t CreateItemId() { return ++createItemId; }

    bool HasCleared(TutorialCode code) const;
    bool HasCleared(ControlGuideKind kind) const;

    std::vector<ServerDataAccount> accounts;
    std::string nickname;
    /// A run is in progress, so the save file should hold a run record.
    bool isEnteredDungeon = false;
    std::vector<int> partyCharacterIds;
    std::vector<TutorialCode> clearedTutorialCodes;
    std::vector<ControlGuideKind> clearedControlGuides;
    std::vector<int> clearedSituationAlrams;
    bool isRepeatSituationAlram = true;
    UserDataGameSystem gameSystem;
    std::vector<std::shared_ptr<UserDataAchievement>> achievements;
    std::vector<int> clearedMissionIds;
    /// In hundredths of a diamond.
    int diamondPoint = 0;
    std::vector<int> hasChestBoxes;
    /// The boxes bought for the next run.
    std::vector<int> buyChestBoxes;
    std::vector<int> playedStoryIds;
    std::uint64_t createItemId = 0;
    Quality graphicQuality = Quality::High;
    bool isPrintFPS = false;
    std::int64_t openedFreeboxTicks = 0;
    bool isStartAD = false;
    bool isSawStartAD = false;
    std::int64_t registeredTicks = 0;
    /// UTC time of the last local save; 0 when there has been none.
    std::int64_t lastSaveTicks = 0;
    /// How many saves have written this record, counted on from the copy that it came from. It tells which of two
    /// copies went further whatever the clocks said; 0 in a save from before it was counted.
    std::int64_t saveCount = 0;
    UserDataOfflineHistory offlineHistory;
    UserDataClaim openClaim;
    /// The acts whose word has not yet been heard, oldest first.
    std::vector<UserDataAct> pendingActs;
    FIELDS(accounts, nickname, isEnteredDungeon, partyCharacterIds, clearedTutorialCodes, clearedControlGuides,
           clearedSituationAlrams, isRepeatSituationAlram, gameSystem, achievements, clearedMissionIds, diamondPoint,
           hasChestBoxes, buyChestBoxes, playedStoryIds, createItemId, graphicQuality, isPrintFPS, openedFreeboxTicks,
           isStartAD, isSawStartAD, registeredTicks, lastSaveTicks, saveCount, offlineHistory, openClaim, pendingActs,
           version)
};

}  // namespace game
