/*
 * Draws the login calendar from the server's day count and plays the stamp for a newly granted
 * day. Setting fills the boxes and remembers the new one in nowBox; once the popup has entered,
 * StampRoutine stamps it, shows the close button and frees the back button. While nowBox is set,
 * the stamp is still due.
 */
#include "game/screens/gifts/ui_popup_daily_login.h"

#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "game/core/fx_helper.h"
#include "game/core/text_helper.h"
#include "game/gamedata/game_data_manager.h"
#include "game/server/rest_api.h"
#include "game/ui/ui_image_group.h"

namespace game {
namespace {

constexpr float kStampDelay = 0.6f;

int Today() {
    // Needs ServerUserData to be present, as value() throws without it.
    return RestAPI::Instance().ServerUserData.value().dailyLoginCount;
}

}  // namespace

REGISTER_TYPE(UIDailyLoginRewardBox, Component)
REGISTER_TYPE(UIPopupDailyLogin, UIPopup)

Ref<UIDailyLoginRewardBox> UIDailyLoginRewardBox::Setting(int day, int newLoginCount) {
    dayCount = day;
    const DataContainers& data = GameDataManager::GetData();
    const int boxId = data.gameDataDailyLoginReward[day].chestBoxId;
    imageGroup->SetImage(boxId);
    itemText->SetText(TextHelper::Get(data.gameDataChestBox[boxId].name));

    const bool isToday = day == Today();
    dayText->SetText(isToday ? "TODAY" : FormatText("DAY {0}", day));
    dayText->color = isToday ? todayTextColor : normalTextColor;
    focusMark->SetActive(isToday);

    // On day 3 with newLoginCount 3, days 1 and 2 are ticked and day 3 waits for its stamp; with
    // newLoginCount 0 all three are ticked.
    const bool isCollected = isToday ? newLoginCount == 0 : day < Today();
    clearedBackground->SetActive(isCollected);
    checkMark->SetActive(isCollected);
    return this;
}

void UIDailyLoginRewardBox::Get() {
    clearedBackground->SetActive(true);
    checkMark->SetActive(true);
    FXHelper::Play(fxGet);
}

void UIPopupDailyLogin::Open(int grantedDay, std::function<void()> onClosed) {
    Open();
    onEnd = std::move(onClosed);
    newLoginCount = grantedDay;
    Setting();
}

void UIPopupDailyLogin::Setting() {
    const int dayTotal = GameDataManager::GetData().gameDataDailyLoginReward.Count();
    titleText->SetText(TextHelper::Get("일일접속보상타이틀", Today(), dayTotal));
    closeButton->GetObject()->SetActive(newLoginCount == 0);
    nowBox = nullptr;
    // The boxes laid out under content decide how many days are drawn, so the reward table needs a
    // row for each.
    for (int day = 1; day <= content->ChildCount(); ++day) {
        const auto box = content->Child(day - 1)->GetComponent<UIDailyLoginRewardBox>()->Setting(day, newLoginCount);
        if (day == newLoginCount) nowBox = box;
    }
}

void UIPopupDailyLogin::OnEnterStart() {
    UIPopup::OnEnterStart();
    UIHistory::Get().DisableBack();
    Setting();
}

void UIPopupDailyLogin::OnEnterEnd() {
    UIPopup::OnEnterEnd();
    StartRoutine(StampRoutine());
}

// On real time: a paused game must not hold the only way out.
Routine UIPopupDailyLogin::StampRoutine() {
    if (nowBox) {
        co_await WaitRealSeconds(kStampDelay);
        // Cleared as the stamp is made, so OnExitStart doesn't take it for pending.
        std::exchange(nowBox, nullptr)->Get();
    }
    closeButton->GetObject()->SetActive(true);
    UIHistory::Get().EnableBackByForce();
}

void UIPopupDailyLogin::OnExitStart() {
    // Closed by the game before the stamp, which would have freed the back button.
    if (nowBox) UIHistory::Get().EnableBack();
    // An Open without arguments then shows today as collected, not as new.
    newLoginCount = 0;
    UIPopup::OnExitStart();
}

}  // namespace game
