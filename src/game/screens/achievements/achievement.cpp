#include "game/screens/achievements/achievement.h"

#include "game/gamedata/game_data_manager.h"
#include "game/player/user_data_player.h"

namespace game {

REGISTER_TYPE(Achievement, Component)

void Achievement::Setting(std::shared_ptr<UserDataAchievement> record) {
    achievementData = std::move(record);
    dp = &GameDataManager::GetData().gameDataAchievement[achievementData->id];
    groupId = dp->group.groupId;
    orderId = dp->group.order;
}

}  // namespace game
