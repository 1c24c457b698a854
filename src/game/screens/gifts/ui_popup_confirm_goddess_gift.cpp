/*
 * Rolls one piece of gear per hero when opened and hands the gear over if the advertisement pays
 * out. The gifts are fixed in Open, so what is shown is what is granted. CBButtonView locks the
 * popup and starts the advertisement; OnGetReward only sets a flag, and OnADClosed reads it to
 * choose between GrantRoutine and unlocking for another try.
 */
#include "game/screens/gifts/ui_popup_confirm_goddess_gift.h"

#include <algorithm>

#include "engine/audio/audio_source.h"
#include "engine/particles/particle_system.h"
#include "engine/ui/button.h"
#include "game/battle/battle_character.h"
#include "game/battle/formula_character.h"
#include "game/core/fx_helper.h"
#include "game/core/shuffe_utility.h"
#include "game/core/text_helper.h"
#include "game/dungeon/dungeon_manager.h"
#include "game/gamedata/game_data_manager.h"
#include "game/player/user_data_manager.h"
#include "game/screens/inventory/ui_inventory_item.h"
#include "game/server/ad_manager.h"
#include "game/ui/ui_popup_alert_box.h"

namespace game {
namespace {

constexpr auto kGiftGrade = static_cast<EnumDataGrade>(2);
constexpr float kSparkleInterval = 0.1f;
constexpr float kNoticeDelay = 0.5f;

std::shared_ptr<UserDataEquipItem> RollGift(int heroId) {
    const DataContainers& data = GameDataManager::GetData();
    const EnumDataClass job = data.gameDataCharacter[heroId].job;
    std::vector<int> candidates;
    for (const GameDataEqiupItem& gear : data.gameDataEqiupItem) {
        // Gear qualifies if it has the gift grade and lists the hero's job; gear.job is a list, so
        // one piece can suit several jobs.
        if (gear.grade == kGiftGrade && std::ranges::count(gear.job, job) > 0) candidates.push_back(gear.id);
    }
    const int id = ShuffeUtility::RandomValue(candidates);
    const int level = FormulaCharacter::RollEquipItemLevel();
    auto gift = std::make_shared<UserDataEquipItem>(UserDataManager::Instance().CreateItemId(), id, level);
    gift->attr = FormulaCharacter::RollEquipItemAttr();
    return gift;
}

}  // namespace

REGISTER_TYPE(UIPopupConfirmGoddessGift, UIPopup, CBButtonView)

void UIPopupConfirmGoddessGift::Open(std::function<void()> onClosed) {
    Open();
    onEnd = std::move(onClosed);
    FXHelper::PlaySound(GetComponent<AudioSource>());
    isGetReward = false;
    SetClickable(true);

    gifts.clear();
    for (const Ref<BattleCharacter> hero : DungeonManager::Instance().characters) {
        gifts.push_back(RollGift(hero->ID()));
        // at() throws when there are more heroes than cells, so GrantRoutine can index giftItems
        // by gift without a check.
        giftItems.at(gifts.size() - 1)->Setting(gifts.back());
    }
}

void UIPopupConfirmGoddessGift::SetClickable(bool isClickable) {
    viewButton->interactable = isClickable;
    closeButton->interactable = isClickable;
}

void UIPopupConfirmGoddessGift::CBButtonView() {
    SetClickable(false);
    // A popup that was closed behind the advertisement could not hand over what the player has earned.
    UIHistory::Get().DisableBack();
    ADManager::Instance().ShowRewardAD(Owned(this, &UIPopupConfirmGoddessGift::OnGetReward),
                                       Owned(this, &UIPopupConfirmGoddessGift::OnADClosed));
}

void UIPopupConfirmGoddessGift::OnGetReward() {
    // Has to be reported before the advertisement closes; otherwise OnADClosed takes it for
    // abandoned and grants nothing.
    isGetReward = true;
}

void UIPopupConfirmGoddessGift::OnADClosed() {
    if (isGetReward) {
        StartRoutine(GrantRoutine());
        return;
    }
    SetClickable(true);
    UIHistory::Get().EnableBack();
}

Routine UIPopupConfirmGoddessGift::GrantRoutine() {
    UserDataManager& user = UserDataManager::Instance();
    // Granted before the first wait, as is the save, so the gifts don't depend on the effects
    // playing to the end.
    for (const auto& gift : gifts) user.AddEquipItem(gift, /*isCallUpdate=*/true);
    // Refused, the gifts are in the bag in play, and the next save that the disk takes keeps them.
    const bool isSaved = user.SaveLocalData();

    for (size_t i = 0; i < gifts.size(); ++i) {
        FXHelper::Play(giftItems[i]->fxBuy);
        co_await WaitRealSeconds(kSparkleInterval);
    }
    // With three heroes the notice comes after about 3 * 0.1 + 0.5 = 0.8 seconds of real time.
    co_await WaitRealSeconds(kNoticeDelay);
    // The buttons are still locked here; the notice's callback is what closes the popup.
    Notify(isSaved ? TextHelper::Get("여신님의선물받기완료") : UserDataManager::RefusedSaveText(), "확인",
           Owned(this, &UIPopupConfirmGoddessGift::Close));
}

}  // namespace game
