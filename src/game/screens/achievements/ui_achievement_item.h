#pragma once

#include "engine/ui/fwd.h"
#include "game/core/engine.h"

namespace game {

class Achievement;
class UIBar;
class UIImageGroup;

/// One chest box, or the diamonds, of an achievement's reward. It is dim until the reward has been earned.
class UIAchievementRewardBox : public Component {
public:
    /// `kind` is an `EnumDataSystemMoney`; `value` a box id, or whole diamonds.
    void Setting(int kind, int value);
    void ClearMode();

    Ref<UIImageGroup> chestBoxImageGroup;
    Ref<Image> diamondImage;
    Ref<Label> nameText;
    FIELDS(chestBoxImageGroup, diamondImage, nameText)
};

/// A row of the achievement popup, and the claim of its reward.
class UIAchievementItem : public Component {
public:
    Ref<UIAchievementItem> Setting(Ref<Achievement> shown);
    void CBButtonConfirm();
    void ConfirmComplete();

    Ref<Label> titleText;
    Ref<Label> conditionText;
    Ref<UIBar> progressBar;
    Ref<RectTransform> rootRewardBoxes;
    Ref<UIAchievementRewardBox> rewardBoxTemplate;
    Ref<Object> completeBackground;
    Ref<RectTransform> completePointPosition;
    Ref<Button> completeButton;
    Ref<Object> fxConfirm;
    FIELDS(titleText, conditionText, progressBar, rootRewardBoxes, rewardBoxTemplate, completeBackground,
           completePointPosition, completeButton, fxConfirm)

    Ref<Achievement> achievement;

private:
    void OnCreate() override;
    void ShowRewards();
    void ShowButton(bool isPressable);
    void ClaimFromServer();
    void ClaimOffline();

    Vec2 rewardsPosition_;
    Color labelColor_;
};

}  // namespace game
