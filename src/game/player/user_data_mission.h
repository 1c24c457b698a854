#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/data/fields.h"
#include "game/player/user_data_item.h"

namespace game {

struct UserDataMissionTracking {
    std::uint64_t characterCreateId = 0;
    /// The character's share of its HP when tracking began.
    float HPRate = 0;
    FIELDS(characterCreateId, HPRate)
};

/// The mission of the current battle.
struct UserDataMission {
    NESTED_ENUM(State, None, Cleared, Failured)

    UserDataMission() = default;
    UserDataMission(int id, int count) : id(id), clearCount(count) {}

    int id = 0;
    /// A mission that the next pick skips.
    int lastId = 0;
    int rewardItemId = 0;
    /// Set when `rewardItemId` names a drop table of equipment or relic stones.
    std::shared_ptr<UserDataEquipItem> rewardEquipItemData;
    int turnCount = 0;
    std::vector<int> impossibleCardIds;
    EnumDataBattleAttr useAttr = EnumDataBattleAttr::None;
    int clearCount = 0;
    int maxClearCount = 0;
    std::vector<UserDataMissionTracking> trackingDatas;
    State state = State::None;
    FIELDS(id, lastId, rewardItemId, rewardEquipItemData, turnCount, impossibleCardIds, useAttr, clearCount,
           maxClearCount, trackingDatas, state)
};

}  // namespace game
