/*
 * Shows a mark on the menu box while achievement rewards wait to be claimed. It starts listening
 * on the first update that finds the player's data initialized, and from then on follows the
 * achievement event.
 */
#include "game/screens/achievements/system_menu_box_achievement.h"

#include "game/core/fx_helper.h"
#include "game/core/system_manager.h"
#include "game/player/user_data_manager.h"
#include "game/screens/achievements/achievement.h"

namespace game {

REGISTER_TYPE(SystemMenuBoxAchievement, SystemMenuBox)

// The player's record may have been replaced while the box was hidden.
void SystemMenuBoxAchievement::OnEnable() {
    noticeMark->SetActive(ClaimableAchievementCount() > 0);
}

void SystemMenuBoxAchievement::OnUpdate() {
    if (isListening_ || !UserDataManager::Instance().IsInitialized) return;
    isListening_ = true;
    SystemManager::Instance().onUpdateAchivevment.Subscribe(this, &SystemMenuBoxAchievement::UpdateNoticeMark);
    // Taken before the first refresh, so rewards already waiting show the mark without playing the
    // effect.
    lastCount = ClaimableAchievementCount();
    UpdateNoticeMark();
}

void SystemMenuBoxAchievement::UpdateNoticeMark() {
    const int count = ClaimableAchievementCount();
    noticeMark->SetActive(count > 0);
    if (count > lastCount) FXHelper::Play(fxNew);
}

}  // namespace game
