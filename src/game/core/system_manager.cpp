/*
 * Keeps the player's achievement components and card totals in step with the saved record. Init
 * subscribes to gained cards and rebuilds the components from the record; from then on RecordCard
 * writes to whichever player UserDataManager holds when a card arrives, so the subscription
 * outlives a change of record.
 */
#include "game/core/system_manager.h"

#include <algorithm>

#include "game/battle/cards/card.h"
#include "game/gamedata/game_data_manager.h"
#include "game/player/user_data_manager.h"
#include "game/screens/achievements/achievement.h"

namespace game {

REGISTER_TYPE(SystemManager, Component)

void SystemManager::Init() {
    // Init may run again, and a second subscription would count each card twice.
    if (!std::exchange(isListening_, true)) onGetCard.Subscribe(this, &SystemManager::RecordCard);

    // Destroyed rather than recycled, so that their subscriptions end with them.
    for (const Ref<Achievement> old : std::exchange(achievements, {})) Destroy(old->GetObject());
    for (const auto& record : UserDataManager::Instance().Player->achievements) {
        // A save may name an achievement that the tables have since dropped.
        if (!GameDataManager::GetData().gameDataAchievement.Contains(record->id)) continue;
        Guarded(this, [&] { AddAchievement(record); });
    }
}

void SystemManager::AddAchievement(const std::shared_ptr<UserDataAchievement>& record) {
    const auto achievement = GameDataManager::Instance().CreateAchievement(record->id)->GetComponent<Achievement>();
    achievement->GetTransform()->SetParent(GetTransform());
    achievement->Setting(record);
    // Added last, so the list holds only achievements whose Setting has returned.
    achievements.push_back(achievement);
}

std::vector<Ref<Achievement>> SystemManager::GetAchievements(int groupId) const {
    std::vector<Ref<Achievement>> group = achievements;
    // Filters the copy; the member keeps its full list.
    if (groupId != 0) std::erase_if(group, [groupId](Ref<Achievement> other) { return other->groupId != groupId; });
    return group;
}

void SystemManager::RecordCard(Ref<Card> card) {
    UserDataGameSystem& totals = UserDataManager::Instance().Player->gameSystem;
    ++totals.totalGetCardCount;
    // Gaining the same card twice raises the total by 2 but lists its id once.
    if (std::ranges::count(totals.gettedCardIds, card->id) == 0) totals.gettedCardIds.push_back(card->id);
}

}  // namespace game
