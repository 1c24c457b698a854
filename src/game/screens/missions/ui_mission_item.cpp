/*
 * Fills the achievement popup's mission summary from the battle's mission box. An ended mission
 * swaps both texts for a notice and hides the reward frame; a running one repeats the box's own
 * label texts, so the two displays agree.
 */
#include "game/screens/missions/ui_mission_item.h"

#include "engine/ui/label.h"
#include "game/battle/hud/ui_panel_battle.h"
#include "game/core/text_helper.h"
#include "game/dungeon/dungeon_manager.h"
#include "game/screens/inventory/ui_inventory_item.h"
#include "game/screens/missions/mission_reward.h"
#include "game/screens/missions/ui_mission_box.h"

namespace game {

REGISTER_TYPE(UIMissionItem, Component)

void UIMissionItem::Setting() {
    const Ref<UIMissionBox> box = DungeonManager::Instance().panelBattle->missionBox;
    rewardFrame->SetActive(!box->isEnded());
    if (box->isEnded()) {
        // Returning here keeps the mission record below from being read when no mission runs.
        missionNameText->SetText(TextHelper::Get("진행중인미션없음"));
        missionClearText->SetText(TextHelper::Get("미션획득방법안내"));
        return;
    }
    missionNameText->SetText(box->missionNameText->Text());
    missionClearText->SetText(box->missionClearText->Text());
    const UserDataMission& mission = *box->missionUserData;
    ShowReward(mission, DrawRewardedHero(mission), rewardItem, rewardItemInformationText);
}

}  // namespace game
