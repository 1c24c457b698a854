/*
 * Shows a cleared mission and pays its reward at the moment of opening. Opening copies the texts
 * from the mission box, settles which hero is rewarded, and grants the reward at once when there
 * is no such hero. Otherwise the hero and the amount stay in the public fields for the caller, who
 * hears of the end through the callback run after the exit.
 */
#include "game/screens/missions/ui_popup_confirm_mission_reward.h"

#include "engine/audio/audio_source.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "game/battle/battle_character.h"
#include "game/core/fx_helper.h"
#include "game/gamedata/game_data_manager.h"
#include "game/player/user_data_manager.h"
#include "game/screens/inventory/ui_inventory_item.h"
#include "game/screens/missions/mission_reward.h"
#include "game/screens/missions/ui_mission_box.h"

namespace game {
namespace {

// All of it goes into the run, which is not saved until the clear is over: a restart pays it again from the start.
void Grant(const UserDataMission& mission) {
    UserDataManager& user = UserDataManager::Instance();
    const int id = mission.rewardItemId;
    // A ready-made equipment piece wins over the id. Without one, a coin row adds its amount to
    // the purse and another row adds a single item.
    if (mission.rewardEquipItemData) {
        user.AddEquipItem(mission.rewardEquipItemData, /*isCallUpdate=*/true);
    } else if (GameDataManager::GetData().gameDataItem[id].kind == EnumDataItemKind::Coin) {
        user.SetCoin(user.Coin() + RewardAmount(id));
    } else {
        user.AddItem(id, 1, /*isCallUpdate=*/true);
    }
}

}  // namespace

REGISTER_TYPE(UIPopupConfirmMissionReward, UIPopup)

void UIPopupConfirmMissionReward::Open(Ref<UIMissionBox> missionBox, std::function<void()> onClosed) {
    Open();
    onClosed_ = std::move(onClosed);
    FXHelper::PlaySound(GetComponent<AudioSource>());
    missionNameText->SetText(missionBox->missionNameText->Text());
    missionClearText->SetText(missionBox->missionClearText->Text());

    const UserDataMission& mission = *missionBox->missionUserData;
    // The hero is settled once and kept, so the caller and the reward text below speak of the same
    // one.
    RewardTargetCharacter = DrawRewardedHero(mission);
    RewardExpValue = RewardTargetCharacter ? RewardAmount(mission.rewardItemId) : 0;
    if (!RewardTargetCharacter) Grant(mission);
    ShowReward(mission, RewardTargetCharacter, rewardItem, rewardItemInformationText);
}

void UIPopupConfirmMissionReward::OnExitEnd() {
    UIPopup::OnExitEnd();
    // The member is emptied before the call, so a callback that opens this popup again can store a
    // new one without losing it.
    if (const auto callback = std::exchange(onClosed_, {})) callback();
}

}  // namespace game
