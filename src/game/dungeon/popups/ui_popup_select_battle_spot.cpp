/*
 * Builds a menu of the spots linked to the current one and gives each row a camera aimed at its
 * spot. Hovering only changes that camera's priority, while a click hands the row to the popup,
 * which closes and sends the party on through DungeonManager. The rows' cameras are recycled when
 * the popup exits, whereas the rows stay until the next Open. Closing without a click runs
 * onCancel_.
 */
#include "game/dungeon/popups/ui_popup_select_battle_spot.h"

#include "engine/camera/virtual_camera.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "game/battle/battle_character.h"
#include "game/battle/battle_spot.h"
#include "game/core/object_pool.h"
#include "game/dungeon/dungeon_manager.h"
#include "game/gamedata/game_data_manager.h"

namespace game {
namespace {

// Counted from zero, so the party needs at least two characters when the popup opens.
constexpr int kWatchedHeroIndex = 1;
/// The frame's height without any row.
constexpr float kFramePadding = 161;
constexpr float kRowGap = 10;

}  // namespace

REGISTER_TYPE(UIMenuBattleSpotButton, Component, CBButtonClick)
REGISTER_TYPE(UIPopupSelectBattleSpot, UIPopup)

Ref<UIMenuBattleSpotButton> UIMenuBattleSpotButton::Setting(Ref<VirtualCamera> camera, Ref<BattleSpot> spot,
                                                            OnClicked onClick) {
    cvCamera = camera;
    battleSpot = spot;
    onClick_ = std::move(onClick);
    titleText->SetText(GameDataManager::GetData().gameDataBattleSpot[spot->spotId].name);
    // Kept in a field because the popup adds it to the frame's height as soon as this returns.
    height = RectOf(titleText)->Height() + infoText->PreferredHeight();
    RectOf(GetObject())->SetHeight(height);
    cvCamera->lookAt = spot->GetTransform();
    return this;
}

void UIMenuBattleSpotButton::OnPointerEnter(PointerEvent& /*event*/) {
    if (cvCamera) cvCamera->priority = DungeonManager::kCloseUpCameraPriority;
}

void UIMenuBattleSpotButton::OnPointerLeave(PointerEvent& /*event*/) {
    if (cvCamera) cvCamera->priority = DungeonManager::kLoweredCameraPriority;
}

void UIMenuBattleSpotButton::CBButtonClick() {
    onClick_(this);
}

void UIPopupSelectBattleSpot::Open(Ref<BattleSpot> battleSpot, std::function<void()> onCancel) {
    Open();
    onCancel_ = std::move(onCancel);
    cvCamera->follow = cvCamera->lookAt = DungeonManager::Instance().characters.at(kWatchedHeroIndex)->GetTransform();

    RecycleChildren(menuFrame);
    menuButtons.clear();
    // Starts one gap short, since each row adds a gap but n rows have only n - 1 between them. Two
    // rows of 100 give 161 - 10 + 110 + 110 = 371: the padding, both rows and one gap.
    float height = kFramePadding - kRowGap;
    for (const Ref<BattleSpot> spot : battleSpot->linkedBattleSpots) {
        cameras.push_back(Spawn(cvCamera));
        menuButtons.push_back(Spawn(rowTemplate, menuFrame)
                                  ->Setting(cameras.back(), spot, Owned(this, &UIPopupSelectBattleSpot::OnClick)));
        height += menuButtons.back()->height + kRowGap;
    }
    symbol->SetHeight(height);
}

void UIPopupSelectBattleSpot::OnClick(Ref<UIMenuBattleSpotButton> row) {
    // A click that comes after the popup has closed must not send the party off a second time.
    if (!IsOpen()) return;
    // Dropped before Close, or OnExitStart would report a cancel for a choice that was made.
    onCancel_ = {};
    Close();
    cvCamera->priority = DungeonManager::kLoweredCameraPriority;
    DungeonManager::Instance().MoveToBattleSpot(row->battleSpot);
}

void UIPopupSelectBattleSpot::OnExitStart() {
    UIPopup::OnExitStart();
    // The list is emptied in the same step, so a later exit cannot recycle these cameras again.
    for (const auto& camera : std::exchange(cameras, {})) Recycle(camera);
    if (const auto onCancel = std::exchange(onCancel_, {})) onCancel();
}

}  // namespace game
