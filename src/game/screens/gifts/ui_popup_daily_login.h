#pragma once

#include <functional>

#include "engine/ui/fwd.h"
#include "game/ui/ui_popup.h"

namespace game {

class UIImageGroup;

/// One day of the login calendar.
class UIDailyLoginRewardBox : public Component {
public:
    Ref<UIDailyLoginRewardBox> Setting(int day, int newLoginCount);
    /// Stamps it as collected.
    void Get();

    Ref<Label> dayText;
    Ref<Label> itemText;
    Ref<UIImageGroup> imageGroup;
    Ref<Object> clearedBackground;
    Ref<Object> checkMark;
    Ref<Object> focusMark;
    Color todayTextColor;
    Color normalTextColor;
    Ref<Object> fxGet;
    FIELDS(dayText, itemText, imageGroup, clearedBackground, checkMark, focusMark, todayTextColor, normalTextColor,
           fxGet)

    int dayCount = 0;
};

/// The login calendar. It only shows what the server has granted, and can't be left until the new day is stamped.
class UIPopupDailyLogin : public UIPopupOf<UIPopupDailyLogin> {
public:
    using UIPopup::Open;
    /// `grantedDay` is 0 when today's box was collected before.
    void Open(int grantedDay, std::function<void()> onClosed);
    void Setting();

    Ref<Label> titleText;
    Ref<Transform> content;
    Ref<Button> closeButton;
    FIELDS(titleText, content, closeButton)

    Ref<UIDailyLoginRewardBox> nowBox;
    int newLoginCount = 0;

private:
    void OnEnterStart() override;
    void OnEnterEnd() override;
    void OnExitStart() override;
    Routine StampRoutine();
};

}  // namespace game
