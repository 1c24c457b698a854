/*
 * Joins a player's saved achievement record to its table row, and announces progress and
 * completion from the two. Setting has to run first, because the other methods follow the record
 * and row pointers it stores without checking them. State changes go into the shared record, so
 * whoever else holds that record sees them at once.
 */
#include "game/screens/achievements/achievement.h"

#include <algorithm>

#include "game/core/system_manager.h"
#include "game/core/text_helper.h"
#include "game/dungeon/guides/tutorial_manager.h"
#include "game/gamedata/game_data_manager.h"
#include "game/player/user_data_manager.h"

namespace game {

REGISTER_TYPE(Achievement, Component)

void Achievement::Setting(std::shared_ptr<UserDataAchievement> record) {
    achievementData = std::move(record);
    // The id is read through the member, because `record` is empty after the move.
    dp = &GameDataManager::GetData().gameDataAchievement[achievementData->id];
    groupId = dp->group.groupId;
    orderId = dp->group.order;
}

int Achievement::id() const {
    return dp->id;
}

int Achievement::clearCount() const {
    return achievementData->clearedCount;
}

bool Achievement::IsCompleted() const {
    return achievementData->isCompleted;
}

bool Achievement::IsConfirm() const {
    return achievementData->isConfirm;
}

int Achievement::Parameter(size_t index) const {
    return dp->condition.data.at(index);
}

void Achievement::Complete() {
    // Set before the event is raised, so that a listener which recounts claimable rewards already
    // finds this one.
    achievementData->isCompleted = true;
    SystemManager::Instance().onUpdateAchivevment.Raise();
    TutorialManager::Instance().CallNoticeAlram(AlramKind::Achievement,
                                                TextHelper::Get("업적달성", TextHelper::Get(dp->name)), condition);
}

void Achievement::NoticeProgress() {
    // In a chain, the link with order 3 stays silent while order 1 or 2 is not completed. A
    // `groupId` of 0 means no chain, and the notice goes out.
    const auto comesFirst = [this](Ref<Achievement> link) { return link->orderId < orderId && !link->IsCompleted(); };
    if (groupId > 0 && std::ranges::any_of(SystemManager::Instance().GetAchievements(groupId), comesFirst)) return;
    TutorialManager::Instance().CallNoticeAlram(AlramKind::Achievement,
                                                TextHelper::Get("업적진행중", TextHelper::Get(dp->name)),
                                                TextHelper::Get("업적진행안내", condition, clearCount()));
}

int ClaimableAchievementCount() {
    const auto isClaimable = [](const auto& record) { return record->isCompleted && !record->isConfirm; };
    return static_cast<int>(std::ranges::count_if(UserDataManager::Instance().Player->achievements, isClaimable));
}

}  // namespace game
