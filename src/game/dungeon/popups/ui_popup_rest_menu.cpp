/*
 * Offers rests that end at fixed hours of the day and starts the one the player confirms. Each
 * time the popup enters, every row works out its length from the sky's clock. A confirmed row
 * reports to the popup, which locks its buttons and hands the hours to DungeonManager. The
 * caller's callback waits in onStart_ and runs once the rest calls back and the popup is closed.
 */
#include "game/dungeon/popups/ui_popup_rest_menu.h"

#include "engine/audio/audio_source.h"
#include "engine/sky/sky.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "game/core/fx_helper.h"
#include "game/dungeon/dungeon_manager.h"
#include "game/dungeon/panels/panel_helpers.h"
#include "game/dungeon/shorthands.h"
#include "game/ui/ui_popup_alert_box.h"

namespace game {
namespace {

// Feeds only the texts here: 8 hours read as 80. Rest is given the hours alone.
constexpr int kHealPercentAnHour = 10;

}  // namespace

REGISTER_TYPE(UIRestMenuButton, Component, CBButtonClick)
REGISTER_TYPE(UIPopupRestMenu, UIPopup)

int UIRestMenuButton::baseHour() const {
    // Indexed by the value of Kind, so both must keep the same order.
    constexpr int kBaseHours[] = {6, 12, 20};
    return kBaseHours[static_cast<int>(kind)];
}

void UIRestMenuButton::Setting(OnChosen onClick) {
    onClick_ = std::move(onClick);
    restHour = baseHour() - Weather().sky->Hour();
    // An hour already past, or striking now, means tomorrow's: at 20, Moning gives 6 - 20 = -14
    // and so 10 hours, and at 6 it gives a full 24 instead of 0.
    if (restHour <= 0) restHour += kHoursADay;
    timeText->SetText(TextHelper::Get("시간소모", restHour));
    descText->SetText(TextHelper::Get("회복량", restHour * kHealPercentAnHour));
}

void UIRestMenuButton::CBButtonClick() {
    AskYesNo(TextHelper::Get("텐트휴식확인", titleText->Text(), restHour, restHour * kHealPercentAnHour),
             "네비메뉴-휴식", "아니오", Owned(this, [this] { onClick_(this); }));
}

void UIPopupRestMenu::OnCreate() {
    UIPopup::OnCreate();
    menuButtons = menuFrame->GetObject()->GetComponentsInChildren<UIRestMenuButton>();
}

Ref<UIPopup> UIPopupRestMenu::Open() {
    Open({});
    return this;
}

void UIPopupRestMenu::Open(std::function<void()> onStart) {
    onStart_ = std::move(onStart);
    UIPopup::Open();
}

void UIPopupRestMenu::OnEnterStart() {
    UIPopup::OnEnterStart();
    // Lifts the lock left by the last choice, which OnSelected sets and closing does not undo.
    SetInteractable(true);
    for (const auto& button : menuButtons) button->Setting(Owned(this, &UIPopupRestMenu::OnSelected));
    nowTimeText->SetText(ClockText(Weather().NowWeatherName()));
}

void UIPopupRestMenu::OnSelected(Ref<UIRestMenuButton> button) {
    if (!IsOpen()) return;
    SetInteractable(false);
    FXHelper::PlaySound(GetComponent<AudioSource>());
    const auto onAsleep = [this] {
        Close();
        if (const auto onStart = std::exchange(onStart_, {})) onStart();
    };
    DungeonManager::Instance().Rest(button->restHour, Owned(this, onAsleep));
}

// The popup stays up while the screen fades, and must neither start a second rest nor let the one beneath be closed.
void UIPopupRestMenu::SetInteractable(bool interactable) {
    GetComponent<UIElement>()->closesOnBack = interactable;
    for (const auto& button : GetObject()->GetComponentsInChildren<Button>()) button->interactable = interactable;
}

}  // namespace game
