/*
 * Walks through menus that have no part in fighting or camping: achievements, ranking, settings,
 * chest boxes and the popups of the battle screen. Visit taps a control and tells whether the
 * expected popup is on top, Leave backs out of it, and Glance does both; longer errands do their
 * work between a Visit and a Leave. Each errand closes what it opened, so that the next can reach
 * its own control. RunErrands chains the first four, while StudyBattleScreen is started by
 * TakeTurn.
 */
#include <algorithm>

#include "engine/ui/button.h"
#include "game/app/ui_popup_pause.h"
#include "game/app/ui_popup_select_language.h"
#include "game/app/ui_popup_setting.h"
#include "game/app/ui_popup_social_login.h"
#include "game/battle/hud/ui_deck_box.h"
#include "game/battle/hud/ui_panel_battle.h"
#include "game/dungeon/dungeon_manager.h"
#include "game/dungeon/guides/ui_popup_help.h"
#include "game/dungeon/panels/ui_panel_player.h"
#include "game/gamedata/game_data_manager.h"
#include "game/player/user_data_manager.h"
#include "game/screens/achievements/achievement.h"
#include "game/screens/achievements/system_menu_box_achievement.h"
#include "game/screens/achievements/ui_achievement_item.h"
#include "game/screens/achievements/ui_popup_achievement.h"
#include "game/screens/chest_boxes/ui_chest_box_button.h"
#include "game/screens/chest_boxes/ui_chest_box_item.h"
#include "game/screens/chest_boxes/ui_popup_buy_chest_box.h"
#include "game/screens/ranking/system_menu_box_rank.h"
#include "game/screens/ranking/ui_popup_ranking.h"
#include "pilot/hand.h"
#include "pilot/player.h"

namespace pilot {
namespace {

constexpr float kLookingTime = 1.5f;

Ref<Object> Named(Ref<Object> root, std::string_view name) {
    return root->GetTransform()->FindDescendant(name)->GetObject();
}

template <class Box>
Ref<Object> SystemBox() {
    return DungeonManager::Instance().panelPlayer->rootSystemBox->GetComponentInChildren<Box>(true)->GetObject();
}

/// Taps the control and has a look. False when that did not bring up the popup.
Task<bool> Visit(Ref<Object> control, Ref<UIPopup> popup) {
    if (!control->IsActiveInHierarchy() || !co_await hand::Tap(control)) co_return false;
    co_await WaitRealSeconds(kLookingTime);
    co_return TopPopup() == popup;
}

// Goes back only while this popup is on top, since otherwise something else would be closed. The
// pause follows in either case.
Routine Leave(Ref<UIPopup> popup) {
    if (TopPopup() == popup) co_await hand::Back();
    co_await WaitRealSeconds(0.5f);
}

Routine Glance(Ref<Object> control, Ref<UIPopup> popup) {
    if (co_await Visit(control, popup)) co_await Leave(popup);
}

/// One that is owned, or that leaves the diamonds for a continue.
bool CanSpareBox(Ref<UIChestBoxBuyItem> offer) {
    // With a box at 20 diamonds and a continue at 30, 50 diamonds are enough and 49 are not,
    // unless a box of that kind is owned already.
    const UserDataManager& user = UserDataManager::Instance();
    const int price = GameDataManager::GetData().gameDataChestBox[offer->boxId].buyPoint;
    return user.GetHasChestBoxCount(offer->boxId) > 0 || user.MainDiamond() >= price + ContinuePrice();
}

}  // namespace

// Outside the unnamed namespace because Answer also needs it, to see whether a continue can be
// paid for.
int ContinuePrice() {
    return GameDataManager::GetData().gameDataSystem[GameDataSystem::kRowId].battle.continueDiamond;
}

Routine Player::RunErrands() {
    co_await ClaimAchievements();
    co_await Glance(SystemBox<SystemMenuBoxRank>(), UIPopupRanking::Popup());
    co_await BrowseSettings();
    co_await BuyBox();
}

Routine Player::ClaimAchievements() {
    const Ref<UIPopupAchievement> popup = UIPopupAchievement::Popup();
    if (!co_await Visit(SystemBox<SystemMenuBoxAchievement>(), popup)) co_return;

    const auto isEarned = [](Ref<UIAchievementItem> row) {
        return row->achievement->IsCompleted() && !row->achievement->IsConfirm();
    };
    // The count taken at the start bounds the loop: a claim that does not register leaves its row
    // earned, and it would be found again without end. The rows are fetched anew each round, as a
    // claim may change the list.
    for (int left = ClaimableAchievementCount(); left > 0; --left) {
        const auto rows = popup->GetObject()->GetComponentsInChildren<UIAchievementItem>();
        const auto earned = std::ranges::find_if(rows, isEarned);
        if (earned == rows.end()) break;
        co_await Confirm((*earned)->completeButton);
        co_await WaitRealSeconds(kLookingTime);
    }
    co_await Leave(popup);
}

Routine Player::BrowseSettings() {
    const Ref<UIPopupSetting> settings = UIPopupSetting::Popup();
    if (!co_await Visit(Named(DungeonManager::Instance().panelPlayer->rootSystemBox, "Settings"), settings)) co_return;

    co_await Glance(Named(settings->GetObject(), "LanguageButton"), UIPopupSelectLanguage::Popup());
    co_await Glance(settings->signInButton->GetObject(), UIPopupSocialLogin::Popup());
    const Ref<UIHelpItem> page = PickFrom(settings->rootHelpFrame->GetComponentsInChildren<UIHelpItem>());
    // Help is closed through Answer, which taps its "Done" button, where Leave would go back.
    if (co_await Visit(page->GetObject(), UIPopupHelp::Popup())) co_await Answer(UIPopupHelp::Popup());
    co_await WaitRealSeconds(kLookingTime);
    co_await Leave(settings);
}

Routine Player::BuyBox() {
    const Ref<UIPopupBuyChestBox> slots = UIPopupBuyChestBox::Popup();
    if (!co_await Visit(DungeonManager::Instance().panelPlayer->chestBoxButton->GetObject(), slots)) co_return;

    const Ref<UIPopupBuyChestBoxSelect> shelf = UIPopupBuyChestBoxSelect::Popup();
    const Ref<UIChestBoxItem> first = slots->items.front();
    // A boxId of 0 marks an empty slot. Just the first slot is looked at, so an errand buys one
    // box at most, and none while that slot is taken.
    if (first->boxId == 0 && co_await Visit(first->button->GetObject(), shelf)) {
        auto offers = shelf->content->GetObject()->GetComponentsInChildren<UIChestBoxBuyItem>();
        std::erase_if(offers, std::not_fn(CanSpareBox));
        // PickFrom needs something to pick from, and the filter may have removed every offer.
        if (!offers.empty()) co_await Confirm(PickFrom(offers)->GetComponentInChildren<Button>());
        co_await WaitRealSeconds(kLookingTime);
        co_await Leave(shelf);
    }
    co_await Leave(slots);
}

// Looks without changing anything. TakeTurn runs this in place of playing cards and returns
// afterwards, so the turn itself is left to a later call.
Routine Player::StudyBattleScreen() {
    const Ref<UIPanelBattle> hud = DungeonManager::Instance().panelBattle;
    co_await Glance(hud->deckBox->GetObject(), UIPopupDeckCardStatus::Popup());
    co_await Glance(Named(hud->deckBox->GetObject(), "Attributes"), UIPopupNoticeAttr::Popup());
    co_await Glance(hud->pauseButton->GetObject(), UIPopupPause::Popup());
}

}  // namespace pilot
