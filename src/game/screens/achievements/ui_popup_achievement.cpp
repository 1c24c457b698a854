/*
 * Builds the achievement list anew at each opening, one pooled row per achievement, and keeps the
 * number of claimable rewards current through the event that a claimed row raises.
 */
#include "game/screens/achievements/ui_popup_achievement.h"

#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"
#include "game/core/object_pool.h"
#include "game/core/system_manager.h"
#include "game/screens/achievements/achievement.h"
#include "game/screens/achievements/ui_achievement_item.h"
#include "game/screens/missions/ui_mission_item.h"
#include "game/screens/widgets/currency_numbers.h"
#include "game/ui/ui_number.h"

namespace game {

REGISTER_TYPE(UIPopupAchievement, UIPopup)

void UIPopupAchievement::OnCreate() {
    UIPopup::OnCreate();
    // Subscribed once at creation, so a claim updates the number without rebuilding the rows.
    SystemManager::Instance().onUpdateAchivevment.Subscribe(this, &UIPopupAchievement::ShowConfirmableCount);
}

void UIPopupAchievement::OnEnterStart() {
    UIPopup::OnEnterStart();
    ObjectPool::CreatePool(achievementItemTemplate, 0);
    // Rows left from the last opening go back first, or the list would show them twice.
    RecycleChildren(scrollRect->content);
    for (const Ref<Achievement> achievement : SystemManager::Instance().GetAchievements(0)) {
        Spawn(achievementItemTemplate, scrollRect->content)->Setting(achievement);
    }
    ShowConfirmableCount();
    missionItem->Setting();
    GetComponentInChildren<UIDiamondNumber>()->Reflash();
}

void UIPopupAchievement::ShowConfirmableCount() {
    const int count = ClaimableAchievementCount();
    // At zero the number is hidden.
    confirmableNumber->GetObject()->SetActive(count > 0);
    confirmableNumber->SetValue(count, /*withAnimate=*/false);
}

}  // namespace game
