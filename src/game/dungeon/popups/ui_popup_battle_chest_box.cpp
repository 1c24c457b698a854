/*
 * Lists the chests that are still shut with the stats they would fight with, and passes the
 * player's answer on. Open stores the callback and refills the list with one row for each unopened
 * chest, and CBButtonEnter closes the popup and hands the answer to that callback.
 */
#include "game/dungeon/popups/ui_popup_battle_chest_box.h"

#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"
#include "game/core/object_pool.h"
#include "game/core/text_helper.h"
#include "game/dungeon/rooms/chest_box.h"
#include "game/gamedata/game_data_manager.h"
#include "game/ui/ui_image_group.h"

namespace game {
namespace {

constexpr int kMillisecondsASecond = 1000;

int BaseStat(const GameDataCharacter& character, EnumDataStat kind) {
    const auto found =
        std::ranges::find_if(character.stat, [kind](const auto& stat) { return stat.kind.value() == kind; });
    // A stat that the character's row doesn't list counts as 0.
    return found == character.stat.end() ? 0 : found->value.value();
}

}  // namespace

REGISTER_TYPE(UIBattleBoxItem, Component)
REGISTER_TYPE(UIPopupBattleChestBox, UIPopup, CBButtonEnter)

Ref<UIBattleBoxItem> UIBattleBoxItem::Setting(int boxId) {
    const GameDataChestBox& box = GameDataManager::GetData().gameDataChestBox[boxId];
    const GameDataCharacter& fighter = GameDataManager::GetData().gameDataCharacter[box.battleCharacterId];
    imageGroup->SetImage(boxId);
    statText->SetText(TextHelper::Get("전투상자-스탯", TextHelper::Get(box.name), BaseStat(fighter, EnumDataStat::Hp)));
    // Whole-number division drops the rest, so a speed of 2500 is shown as 2.
    cardText->SetText(TextHelper::Get("전투상자-카드", BaseStat(fighter, EnumDataStat::Speed) / kMillisecondsASecond,
                                      BaseStat(fighter, EnumDataStat::Attack)));
    return this;
}

void UIPopupBattleChestBox::Open(const std::vector<Ref<ChestBox>>& boxes, std::function<void(bool)> onEnter) {
    onEnter_ = std::move(onEnter);
    Open();
    RecycleChildren(listView->content);
    for (const auto& box : boxes) {
        if (!box->IsOpened) Spawn(rowTemplate, listView->content)->Setting(box->gameData->id);
    }
}

void UIPopupBattleChestBox::CBButtonEnter(bool isEnter) {
    Close();
    // Emptied before the call, so a second press does nothing, and a callback that opens this
    // popup again keeps its new one.
    if (const auto onEnter = std::exchange(onEnter_, {})) onEnter(isEnter);
}

}  // namespace game
