#pragma once

#include <functional>

#include "engine/ui/fwd.h"
#include "game/ui/ui_popup.h"

namespace game {

class BattleCharacter;
class UIInventoryItem;
class UIMissionBox;

/// Pays a cleared mission. Opening it is what grants the reward, so it may be closed in any way.
class UIPopupConfirmMissionReward : public UIPopupOf<UIPopupConfirmMissionReward> {
public:
    using UIPopup::Open;
    /// Experience is left for the caller to give: see `RewardTargetCharacter`.
    void Open(Ref<UIMissionBox> missionBox, std::function<void()> onClosed);

    Ref<Label> missionNameText;
    Ref<Label> missionClearText;
    Ref<UIInventoryItem> rewardItem;
    Ref<Label> rewardItemInformationText;
    Ref<Button> closeButton;
    FIELDS(missionNameText, missionClearText, rewardItem, rewardItemInformationText, closeButton)

    /// Nobody and 0 unless the reward is experience.
    Ref<BattleCharacter> RewardTargetCharacter;
    int RewardExpValue = 0;

private:
    void OnExitEnd() override;

    std::function<void()> onClosed_;
};

}  // namespace game
