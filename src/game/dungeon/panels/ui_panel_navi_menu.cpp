/*
 * Turns the actions that a spot offers into a column of pooled buttons, and a click on one into a
 * call on the dungeon manager or the opening of a popup. OpenMenu builds the buttons and gives
 * them OnClickMenuButton as their callback, which then chooses by the kind stored in the button.
 * OpenMenu and OpenMessage share one object and show either the menu or the message line, never
 * both.
 */
#include "game/dungeon/panels/ui_panel_navi_menu.h"

#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_tweens.h"
#include "game/battle/battle_spot.h"
#include "game/core/object_pool.h"
#include "game/dungeon/dungeon_manager.h"
#include "game/dungeon/panels/panel_helpers.h"
#include "game/dungeon/popups/ui_popup_rest_menu.h"
#include "game/gamedata/game_data_manager.h"
#include "game/player/user_data_dungeon.h"
#include "game/screens/store/ui_popup_donation.h"
#include "game/screens/store/ui_popup_store.h"
#include "game/ui/ui_text_box.h"

namespace game {
namespace {

constexpr float kHighlightAlpha = 0.5f;
constexpr float kHighlightTime = 0.1f;

}  // namespace

REGISTER_TYPE(UINaviMenuButton, Component, OnClick)
REGISTER_TYPE(UIPanelNaviMenu, Component)

Ref<UINaviMenuButton> UINaviMenuButton::Setting(EnumDataNaviMenuKind kind, OnClicked onClick) {
    menuKind = kind;
    onClick_ = std::move(onClick);
    nameText->SetText(TextHelper::Get(GameDataManager::GetData().gameDataNaviMenu[kind].key));
    nameText->color = kind == EnumDataNaviMenuKind::Move ? kAccentColor : Color::White();
    GetComponent<UITextBox>()->SetSize();
    // A pooled button can come back with a fade still running, which would go on writing over the
    // 0 set next.
    tween::Kill(frameImage);
    frameImage->SetAlpha(0);
    return this;
}

void UINaviMenuButton::OnPointerEnter(PointerEvent& /*event*/) {
    Highlight(kHighlightAlpha);
}
void UINaviMenuButton::OnPointerLeave(PointerEvent& /*event*/) {
    Highlight(0);
}

void UINaviMenuButton::Highlight(float alpha) {
    // Stopping the old fade first keeps two fades from pulling at the same alpha when the pointer
    // goes in and out within 0.1 seconds.
    tween::Kill(frameImage);
    tween::Fade(frameImage, alpha, kHighlightTime);
}

void UINaviMenuButton::OnClick() {
    if (onClick_) onClick_(this);
}

void UIPanelNaviMenu::OpenMenu(Ref<BattleSpot> spot) {
    // Kept for later, since the store case reads the spot's data only when its button is clicked.
    battleSpot = spot;
    GetObject()->SetActive(true);
    menuGroup->SetActive(true);
    SetShown(messageText, false);

    RecycleChildren(menuFrame);
    buttons.clear();
    for (const EnumDataNaviMenuKind kind : spot->spotGameData->startNaviMenus) {
        buttons.push_back(
            Spawn(buttonTemplate, menuFrame)->Setting(kind, Owned(this, &UIPanelNaviMenu::OnClickMenuButton)));
    }
}

void UIPanelNaviMenu::OpenMessage() {
    GetObject()->SetActive(true);
    menuGroup->SetActive(false);
    SetShown(messageText, true);
}

void UIPanelNaviMenu::OnClickMenuButton(Ref<UINaviMenuButton> button) {
    DungeonManager& dungeon = DungeonManager::Instance();
    // The menu stays in view while a rest fades out or a little human talks.
    if (dungeon.state() != DungeonState::MenuSelect) return;

    switch (button->menuKind) {
        case EnumDataNaviMenuKind::Move:
            // Hidden before the call, so that if the call shows this panel again, that is not
            // undone afterwards. Battle keeps the same order.
            GetObject()->SetActive(false);
            dungeon.ClearAndMove();
            break;
        case EnumDataNaviMenuKind::Battle:
            GetObject()->SetActive(false);
            dungeon.StartBattle(/*isBattleReady=*/false, /*useMaxAP=*/false);
            break;
        case EnumDataNaviMenuKind::OpenChest: dungeon.OpenChestBox(); break;
        case EnumDataNaviMenuKind::Rest: UIPopupRestMenu::Popup()->Open(); break;
        case EnumDataNaviMenuKind::Store:
            // The popup is opened with the spot's first custom value, so a spot that offers a
            // store must carry at least one.
            UIPopupStore::Popup()->Open(battleSpot->spotUserData->customDatas.at(0), {});
            break;
        case EnumDataNaviMenuKind::Donation: UIPopupDonation::Popup()->Open({}); break;
    }
}

}  // namespace game
