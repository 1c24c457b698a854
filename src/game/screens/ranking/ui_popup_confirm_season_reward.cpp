/*
 * Announces a finished season: its number, the player's final place and the chest boxes won.
 * Opening stores the close callback, fills the texts and then deals the reward ids out to the
 * fixed row of boxes in the popup.
 */
#include "game/screens/ranking/ui_popup_confirm_season_reward.h"

#include "engine/audio/audio_source.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "game/core/fx_helper.h"
#include "game/core/text_helper.h"
#include "game/gamedata/game_data_manager.h"
#include "game/ui/ui_image_group.h"

namespace game {

REGISTER_TYPE(UISeasonRewardBox, Component)
REGISTER_TYPE(UIPopupConfirmSeasonReward, UIPopup)

void UISeasonRewardBox::Settng(int chestBoxId) {
    imageGroup->SetImage(chestBoxId);
    nameText->SetText(TextHelper::Get(GameDataManager::GetData().gameDataChestBox[chestBoxId].name));
}

void UIPopupConfirmSeasonReward::Open(const RTCheckSeasonResult::SeasonData& seasonData,
                                      std::function<void()> onClosed) {
    Open();
    onEnd = std::move(onClosed);
    FXHelper::PlaySound(GetComponent<AudioSource>());
    seasonTitleText->SetText(TextHelper::Get("시즌보상타이틀", seasonData.season));
    rankText->SetText(TextHelper::Get("시즌최종순위", seasonData.rank));

    // A result without rewards counts as an empty list, which hides every box.
    const std::vector<int> rewardIds = seasonData.rewardIds.value_or(std::vector<int>{});
    // The loop runs over the boxes, not the ids: with two ids, boxes 0 and 1 are filled and later
    // ones are hidden, whatever they showed before.
    for (size_t i = 0; i < boxes.size(); ++i) {
        boxes[i]->GetObject()->SetActive(i < rewardIds.size());
        if (i < rewardIds.size()) boxes[i]->Settng(rewardIds[i]);
    }
}

}  // namespace game
