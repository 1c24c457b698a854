/*
 * Fills the popup from one dungeon kind's data row and reports the player's answer through the
 * callback held in onEnter_. Whichever of the button handler and the exit hook runs first takes
 * the callback out, so the other finds it empty.
 */
#include "game/dungeon/popups/ui_popup_enter_sub_dungeon.h"

#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "game/dungeon/panels/panel_helpers.h"
#include "game/gamedata/game_data_manager.h"
#include "game/ui/ui_image_group.h"

namespace game {

REGISTER_TYPE(UIPopupEnterSubDungeon, UIPopup, CBButtonEnter)

void UIPopupEnterSubDungeon::Open(EnumDataDungeonKind dungeonKind, std::function<void(bool)> onEnter) {
    onEnter_ = std::move(onEnter);
    Open();

    const GameDataDungeonSub& row = GameDataManager::GetData().gameDataDungeonSub[dungeonKind];
    nameText->SetText(TextHelper::Get(row.name));
    informationText->SetText(TextHelper::Get(row.information));
    penaltyText->SetText(TextHelper::Get(row.penalty));
    bonusText->SetText(TextHelper::Get(row.bonus));

    // With None the image group is hidden and its picture is left as it was.
    const bool hasAttr = row.attr.value() != EnumDataBattleAttr::None;
    SetShown(dungeonAttrImageGroup, hasAttr);
    if (hasAttr) dungeonAttrImageGroup->SetImage(row.attr.value());
}

void UIPopupEnterSubDungeon::CBButtonEnter(bool isEnter) {
    // Taken out before Close, or OnExitStart would find it and answer false even for a player who
    // chose to enter.
    const auto onEnter = std::exchange(onEnter_, {});
    Close();
    if (onEnter) onEnter(isEnter);
}

void UIPopupEnterSubDungeon::OnExitStart() {
    UIPopup::OnExitStart();
    if (const auto onEnter = std::exchange(onEnter_, {})) onEnter(false);
}

}  // namespace game
