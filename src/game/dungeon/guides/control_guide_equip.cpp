/*
 * Teaches equipping by letting the player tap a mask and then performing the operation in code.
 * PlayRoutine picks a piece, leads from its wearer to the character viewer, hands over to
 * EquipRoutine and finally closes the viewer. The weapon and stone classes supply what differs:
 * which pieces count, who wears them, and which popup confirms. The pushed dungeon state and the
 * hidden alarms are given back in OnStopped, so an early return from the steps needs no cleanup of
 * its own.
 */
#include "game/dungeon/guides/control_guide_equip.h"

#include <algorithm>

#include "engine/ui/button.h"
#include "engine/ui/scroll_view.h"
#include "game/battle/battle_character.h"
#include "game/core/text_helper.h"
#include "game/dungeon/dungeon_manager.h"
#include "game/dungeon/guides/focus_mask.h"
#include "game/dungeon/shorthands.h"
#include "game/screens/character/ui_popup_character_viewer.h"
#include "game/screens/character/ui_popup_confirm_equip_item.h"
#include "game/screens/character/ui_popup_confirm_vorn_stone.h"
#include "game/screens/inventory/ui_inventory.h"

namespace game {
namespace {

constexpr int kSorcererStoneIds[] = {10007, 10011, 10012, 10013};

// A height in world units, added to the hero's position before it is projected. The sizes are size
// deltas of the mask.
constexpr float kHeroFocusHeight = 0.5f;
constexpr float kHeroFocusSize = 400;
constexpr Vec2 kCellFocusSize{200, 200};
constexpr Vec2 kButtonFocusSize{350, 200};
// Fixed waits in seconds; the steps do not listen for a popup to finish its animation.
constexpr float kPopupTime = 0.5f;
constexpr float kClosingTime = 0.1f;

void ShowAlarms(bool isShown) {
    Tutorials().situationAlramPanel->GetObject()->SetActive(isShown);
}

}  // namespace

REGISTER_TYPE(ControlGuideEquipWeapon, ControlGuide)
REGISTER_TYPE(ControlGuideEquipStone, ControlGuide)

Routine ControlGuideEquip::PlayRoutine() {
    DungeonManager& dungeon = DungeonManager::Instance();
    dungeon.PushState(DungeonManager::State::ControlGuide);
    const auto item = PickItem();
    // Returning here still counts as an end: the base class marks the guide cleared, calls back,
    // and pops the state pushed above.
    if (!item) co_return;

    // Cannot be null here, since PickItem passes over pieces without a wearer.
    const Ref<BattleCharacter> hero = WearerOf(item->id);
    co_await FocusWorldRoutine(focusCircleMask, hero->GetTransform(), kHeroFocusHeight, kHeroFocusSize,
                               TextHelper::Get(MessageKey()), /*playAudio=*/true);
    dungeon.OpenCharacterViewer(hero);
    co_await WaitSeconds(kPopupTime);

    ShowAlarms(false);
    co_await EquipRoutine(item);

    // Reached whether the piece was equipped or refused, so the viewer is closed in both cases.
    const auto viewer = UIPopupCharacterViewer::Popup();
    co_await FocusControlRoutine(focusCircleMask, RectOf(viewer->backButton), kButtonFocusSize);
    viewer->Close();
    co_await WaitSeconds(kClosingTime);
}

// A piece that is worn already, as after a restart in the middle of this guide, leaves nothing to teach.
std::shared_ptr<UserDataEquipItem> ControlGuideEquip::PickItem() const {
    // The first match in the list's order wins. The wearer is checked here so that a piece for an
    // absent hero does not stop the search.
    for (const auto& item : CurrentRun().equipItems) {
        if (Teaches(item->id) && !item->isEquipped && WearerOf(item->id)) return item;
    }
    return nullptr;
}

Routine ControlGuideEquip::EquipRoutine(std::shared_ptr<UserDataEquipItem> item) {
    const auto viewer = UIPopupCharacterViewer::Popup();
    // Looks up this very piece by its createId, not by the item id that the other checks use.
    const Ref<UIInventoryItem> cell = viewer->inventory->GetItem(item->createId);
    // The cell may be scrolled out of view, so it is revealed before the mask is put over it.
    if (const auto grid = cell->GetComponentInParent<ScrollView>()) grid->Reveal(RectOf(cell));
    co_await FocusControlRoutine(focusCircleMask, RectOf(cell), kCellFocusSize);
    viewer->OnSelectedItem(cell);
    co_await WaitSeconds(kPopupTime);
    // The screen has refused the piece, and said why.
    if (!ConfirmPopup()->IsOpen()) co_return;

    co_await FocusControlRoutine(focusCircleMask, RectOf(EquipButton()), kButtonFocusSize);
    PressEquip();
    co_await WaitSeconds(kPopupTime);
    // The data decides, not the press: the praise is shown only if the piece now counts as
    // equipped.
    if (item->isEquipped) co_await AlertRoutine("컨트롤가이드-장착완료");
}

void ControlGuideEquip::OnStopped() {
    ShowAlarms(true);
    DungeonManager::Instance().PopState(DungeonManager::State::ControlGuide);
}

bool ControlGuideEquipWeapon::Teaches(int itemId) const {
    return IsFoundWeaponId(itemId);
}

Ref<BattleCharacter> ControlGuideEquipWeapon::WearerOf(int itemId) const {
    // The first job in the item's list decides, and the first character with that job is the
    // wearer.
    const EnumDataClass job = GameDataManager::GetData().gameDataEqiupItem[itemId].job.at(0);
    for (const Ref<BattleCharacter> hero : DungeonManager::Instance().characters) {
        if (hero->characterGameData->job == job) return hero;
    }
    return nullptr;
}

Ref<UIPopup> ControlGuideEquipWeapon::ConfirmPopup() const {
    return UIPopupConfirmEquipItem::Popup();
}

Ref<Button> ControlGuideEquipWeapon::EquipButton() const {
    return UIPopupConfirmEquipItem::Popup()->equipButton;
}

void ControlGuideEquipWeapon::PressEquip() const {
    UIPopupConfirmEquipItem::Popup()->CBButtonEquip();
}

bool ControlGuideEquipStone::Teaches(int itemId) const {
    return IsVornStoneId(itemId);
}

Ref<BattleCharacter> ControlGuideEquipStone::WearerOf(int itemId) const {
    // The wearer is chosen by place in the party: stone 10011 is in the list and goes to character
    // 0, an id outside it to character 1.
    return DungeonManager::Instance().characters.at(std::ranges::count(kSorcererStoneIds, itemId) > 0 ? 0 : 1);
}

Ref<UIPopup> ControlGuideEquipStone::ConfirmPopup() const {
    return UIPopupConfirmVornStone::Popup();
}

Ref<Button> ControlGuideEquipStone::EquipButton() const {
    return UIPopupConfirmVornStone::Popup()->equipButton;
}

void ControlGuideEquipStone::PressEquip() const {
    UIPopupConfirmVornStone::Popup()->CBButtonEquip(/*isEquip=*/true);
}

}  // namespace game
