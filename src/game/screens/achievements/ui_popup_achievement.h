#pragma once

#include "engine/ui/fwd.h"
#include "game/ui/ui_popup.h"

namespace game {

class UIAchievementItem;
class UIMissionItem;
class UINumber;

/// Every achievement with its progress and reward, beside the running mission.
class UIPopupAchievement : public UIPopupOf<UIPopupAchievement> {
public:
    Ref<UINumber> confirmableNumber;
    Ref<ScrollView> scrollRect;
    Ref<UIAchievementItem> achievementItemTemplate;
    Ref<UIMissionItem> missionItem;
    FIELDS(confirmableNumber, scrollRect, achievementItemTemplate, missionItem)

private:
    void OnCreate() override;
    void OnEnterStart() override;
    void ShowConfirmableCount();
};

}  // namespace game
