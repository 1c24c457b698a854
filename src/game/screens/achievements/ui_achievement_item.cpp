/*
 * Fills one row of the achievement list and pays out its reward when the button is pressed.
 * Setting stores the achievement and draws the texts, reward boxes, button and progress from it,
 * so it has to run before a press can be handled. A press goes through CBButtonConfirm to the
 * server claim or the offline one, and a claim that succeeds ends with the achievement's record
 * marked and an event raised. Rows are reused, so a late answer is matched against the achievement
 * it was sent for.
 */
#include "game/screens/achievements/ui_achievement_item.h"

#include <algorithm>

#include "engine/ui/button.h"
#include "engine/ui/canvas_item.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "game/core/fx_helper.h"
#include "game/core/object_pool.h"
#include "game/core/system_manager.h"
#include "game/core/text_helper.h"
#include "game/gamedata/game_data_manager.h"
#include "game/player/user_data_manager.h"
#include "game/screens/achievements/achievement.h"
#include "game/server/reply_reader.h"
#include "game/server/rest_api.h"
#include "game/ui/ui_bar.h"
#include "game/ui/ui_image_group.h"
#include "game/ui/ui_popup_alert_box.h"

namespace game {
namespace {

constexpr float kUnearnedAlpha = 0.4f;

/// A claim that has been sent and not heard waits for its word, which the next start asks for again.
bool IsClaimPending(int achievementId) {
    // Requests are compared as text, so this one must be built exactly as ClaimFromServer builds
    // it. Any difference would make a waiting claim look unsent and its button pressable.
    const std::string request = WriteJson(ToValue(RTClearAchievementRequest{achievementId}));
    return std::ranges::any_of(UserDataManager::Instance().Player->pendingActs, [&request](const UserDataAct& act) {
        return act.route == routes::kClearAchievement.path && act.requestData == request;
    });
}

void MarkClaimed(UserDataAchievement& record) {
    // The mark is set before the event goes out, so a listener that counts claimable achievements
    // already finds this one claimed.
    record.isConfirm = true;
    SystemManager::Instance().onUpdateAchivevment.Raise();
}

}  // namespace

REGISTER_TYPE(UIAchievementRewardBox, Component)
REGISTER_TYPE(UIAchievementItem, Component, CBButtonConfirm)

void UIAchievementRewardBox::Setting(int kind, int value) {
    const bool isBox = kind == static_cast<int>(EnumDataSystemMoney::ChestBox);
    const bool isDiamond = kind == static_cast<int>(EnumDataSystemMoney::Diamond);
    // Both images are switched on every call, because a reused box may still show the other kind.
    // A kind that is neither leaves both hidden and the name empty.
    chestBoxImageGroup->GetObject()->SetActive(isBox);
    diamondImage->GetObject()->SetActive(isDiamond);
    nameText->SetText(isDiamond ? FormatText("x{0:n0}", value) : "");
    if (isBox) {
        chestBoxImageGroup->SetImage(value);
        nameText->SetText(TextHelper::Get(GameDataManager::GetData().gameDataChestBox[value].shortname));
    }
    // The box is dimmed on every call, so ClearMode has to come after Setting, as it does in
    // ShowRewards.
    GetComponent<CanvasGroup>()->alpha = kUnearnedAlpha;
}

void UIAchievementRewardBox::ClearMode() {
    GetComponent<CanvasGroup>()->alpha = 1;
}

void UIAchievementItem::OnCreate() {
    // ShowRewards and ShowButton overwrite this position and colour, and a reused row needs the
    // layout's own values back for its next achievement.
    rewardsPosition_ = rootRewardBoxes->AnchoredPosition();
    labelColor_ = completeButton->GetComponentInChildren<Label>()->color;
}

Ref<UIAchievementItem> UIAchievementItem::Setting(Ref<Achievement> shown) {
    achievement = shown;
    titleText->SetText(TextHelper::Get(shown->dp->name));
    conditionText->SetText(shown->condition);
    ShowRewards();

    const bool isCompleted = shown->IsCompleted();
    completeBackground->SetActive(isCompleted);
    completeButton->GetObject()->SetActive(isCompleted);
    // A claim still waiting for its answer blocks the button as well, although the achievement is
    // not confirmed yet, so opening the list again offers no second claim.
    ShowButton(!shown->IsConfirm() && !IsClaimPending(shown->id()));
    progressBar->GetObject()->SetActive(!isCompleted);
    // The divisor is at least 1, so a target of 0 does not divide by zero. With 3 of 10 done, the
    // bar gets 0.3.
    const float share = static_cast<float>(shown->clearCount()) / static_cast<float>(std::max(shown->completeCount, 1));
    progressBar->SetValue(share, FormatText("{0} / {1}", shown->clearCount(), shown->completeCount));
    return this;
}

void UIAchievementItem::ShowRewards() {
    const bool isEarned = achievement->IsCompleted();
    const auto& reward = achievement->dp->reward;
    RecycleChildren(rootRewardBoxes);
    for (const int value : reward.value) {
        const auto icon = Spawn(rewardBoxTemplate, rootRewardBoxes);
        icon->Setting(static_cast<int>(reward.kind.value()), value);
        if (isEarned) icon->ClearMode();
    }
    rootRewardBoxes->SetAnchoredPosition(isEarned ? completePointPosition->AnchoredPosition() : rewardsPosition_);
}

void UIAchievementItem::ShowButton(bool isPressable) {
    completeButton->interactable = isPressable;
    const auto label = completeButton->GetComponentInChildren<Label>();
    label->color = isPressable ? labelColor_ : Color{};
    label->SetText(achievement->IsConfirm() ? TextHelper::Get("완료") : TextHelper::Get("보상받기"));
}

void UIAchievementItem::CBButtonConfirm() {
    if (!achievement->IsCompleted() || achievement->IsConfirm() || IsClaimPending(achievement->id())) return;
    // The button is disabled before the claim goes out, since the answer may come much later.
    ShowButton(/*isPressable=*/false);
    RestAPI::Instance().IsConnected ? ClaimFromServer() : ClaimOffline();
}

void UIAchievementItem::ClaimFromServer() {
    // The popup may have been closed, and this row reused, by the time the server answers: the answer still counts.
    const auto onWord = [row = Ref(this), claimed = achievement](RTErrorCode code,
                                                                 const std::optional<std::string>& json) {
        if (!claimed) return;
        // Unheard, the claim waits for the next start, which settles it; it is not asked again as a new one.
        if (code == RTErrorCode::ServerError) {
            Notify(TextHelper::Get("서버응답대기"));
            if (row && row->achievement == claimed) row->ShowButton(/*isPressable=*/false);
            return;
        }
        if (code == RTErrorCode::DeviceRefused) Notify(UserDataManager::RefusedSaveText());
        const auto result = code == RTErrorCode::None ? ReadResult<RTClearAchievementResult>(json) : std::nullopt;
        if (result) {
            // The server's figure is a new total that replaces the local one, unlike the offline
            // claim, which adds to it.
            UserDataManager::Instance().SetDiamond(result->diamondPoint);
            UserDataManager::Instance().UpdateHasChestBox(result->hasChestBoxes, /*isCallUpdate=*/true);
        } else if (code == RTErrorCode::SameAchievementId) {
            Notify(TextHelper::Get("이미완료한업적"));
            // Paid before, so nothing is left to claim and the box's mark must say so.
            MarkClaimed(*claimed->achievementData);
        }
        // If the row is gone or shows another achievement, only the record is marked. On the row
        // that asked, success runs the full confirmation, while a failure enables the button again
        // unless the record is now claimed, as after SameAchievementId.
        if (!row || row->achievement != claimed) {
            if (result) MarkClaimed(*claimed->achievementData);
        } else {
            result ? row->ConfirmComplete() : row->ShowButton(!claimed->IsConfirm());
        }
    };
    UserDataManager::Instance().Act(routes::kClearAchievement,
                                    WriteJson(ToValue(RTClearAchievementRequest{achievement->id()})), onWord);
}

void UIAchievementItem::ClaimOffline() {
    UserDataManager& user = UserDataManager::Instance();
    UserDataOfflineHistory& history = user.Player->offlineHistory;
    const auto& reward = achievement->dp->reward;
    // Each grant goes both to the player's holdings and to the offline history, and the two must
    // agree. With 100 diamonds and a reward of 20 points, the total becomes 120 and diamondHistory
    // grows by 20.
    if (reward.kind == EnumDataSystemMoney::ChestBox) {
        for (const int boxId : reward.value) {
            user.AddHasChestBox(boxId, /*isCallUpdate=*/true);
            history.addChestBoxHistory.push_back(boxId);
        }
    } else if (reward.kind == EnumDataSystemMoney::Diamond) {
        const int points = DiamondPointsOf(reward);
        user.SetDiamond(user.Diamond() + points);
        history.diamondHistory += points;
    }
    history.claimedAchievementIds.push_back(achievement->id());
    ConfirmComplete();
}

void UIAchievementItem::ConfirmComplete() {
    // Marking comes first because ShowButton asks IsConfirm which caption to show.
    MarkClaimed(*achievement->achievementData);
    FXHelper::Play(fxConfirm);
    ShowButton(/*isPressable=*/false);
}

}  // namespace game
