/*
 * Shows one page of help and holds the game's time at zero from the end of the entry to the end of
 * the exit. The hooks work in pairs: what entering disables or freezes, leaving gives back.
 */
#include "game/dungeon/guides/ui_popup_help.h"

#include "engine/scene/time.h"
#include "engine/ui/label.h"
#include "game/core/text_helper.h"
#include "game/gamedata/game_data_manager.h"

namespace game {

REGISTER_TYPE(UIPopupHelp, UIPopup, CBButtonClose)
REGISTER_TYPE(UIHelpItem, Component, CBButtonClick)

void UIPopupHelp::Open(int popupId, std::function<void()> onClosed) {
    GetComponent<UIElement>()->Show();
    onEnd = std::move(onClosed);
    // Each page is set, so the one from the last opening goes off; an id without a page leaves
    // them all hidden.
    for (const Page& page : popups) page.popup->SetActive(page.id == popupId);
}

void UIPopupHelp::OnEnterStart() {
    UIPopup::OnEnterStart();
    // The back key would otherwise close the settings behind it.
    UIHistory::Get().DisableBack();
}

void UIPopupHelp::OnEnterEnd() {
    UIPopup::OnEnterEnd();
    // Read before the scale is zeroed; afterwards it would always be true, and closing would leave
    // the game frozen.
    wasPaused_ = Time::Scale() == 0;
    Time::SetScale(0);
}

void UIPopupHelp::OnExitEnd() {
    UIHistory::Get().EnableBack();
    UIPopup::OnExitEnd();
    Time::SetScale(wasPaused_ ? 0 : 1);
}

void UIHelpItem::Setting(int id) {
    helpPopupId = id;
    titleText->SetText(TextHelper::Get(GameDataManager::GetData().gameDataHelpPopup[id].title));
}

void UIHelpItem::CBButtonClick() {
    UIPopupHelp::Popup()->Open(helpPopupId);
}

}  // namespace game
