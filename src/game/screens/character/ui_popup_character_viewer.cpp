/*
 * Runs the hero screen from opening to closing. `Open` stores the hero and fills the stats, slots,
 * deck and inventory from its record; `OnEnterEnd` then borrows the battle character for a live
 * preview, and `OnExitEnd` gives it back before it reports the close. Taps on slots, cells and
 * deck rows return here as callbacks and are passed on by the kind of thing tapped.
 */
#include "game/screens/character/ui_popup_character_viewer.h"

#include "engine/render/texture.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"
#include "game/battle/battle_character.h"
#include "game/battle/battle_character_display.h"
#include "game/gamedata/game_data_manager.h"
#include "game/player/user_data_manager.h"
#include "game/screens/character/character_render_textures.h"
#include "game/screens/character/ui_character_stat_box.h"
#include "game/screens/character/ui_deck_card.h"
#include "game/screens/character/ui_equip_slot_item.h"
#include "game/screens/character/ui_popup_view_deck_card.h"
#include "game/screens/inventory/ui_inventory.h"
#include "game/screens/widgets/widget_parts.h"
#include "game/ui/ui_bar.h"
#include "game/ui/ui_number.h"

namespace game {
namespace {

constexpr int kPreviewWidth = 1024;
constexpr int kPreviewHeight = 512;

}  // namespace

REGISTER_TYPE(UIPopupCharacterViewer, UIPopup)

void UIPopupCharacterViewer::OnCreate() {
    UIPopup::OnCreate();
    // Collected once through the base class. `Setting` and `Reflash` are virtual, so the AP and HP
    // boxes can draw themselves in the same loops.
    statBoxes = rootStats->GetObject()->GetComponentsInChildren<UICharacterStatBox>();
    upgradeBoxes = rootUpgradeStats->GetObject()->GetComponentsInChildren<UICharacterUpgradeBox>();
    previewTexture_ = std::make_shared<RenderTexture>(kPreviewWidth, kPreviewHeight);
}

void UIPopupCharacterViewer::Open(Ref<BattleCharacter> character, std::function<void()> onClosed) {
    // A second call while the screen is open changes nothing: the current hero and its `onClosed`
    // stay.
    if (IsOpen()) return;
    // First, so that an exit that is still running ends with the hero it belongs to.
    UIPopup::Open();
    this->onClosed = std::move(onClosed);
    // Both fields must be set before the calls below, which take the hero from them and not from a
    // parameter.
    character_ = character;
    characterData_ = character->characterUserData;

    SettingCharacter();
    MakeEquipSlots();
    MakeDeck();
    inventory->OpenWithUse(character, Owned(this, &UIPopupCharacterViewer::OnSelectedItem));
}

void UIPopupCharacterViewer::OnEnterEnd() {
    UIPopup::OnEnterEnd();
    // `OnExitEnd` undoes the layer, the hidden display and the rendering. A step added here needs
    // its counterpart there, or the hero returns to battle altered.
    character_->ChangeLayer(Layer::Preview);
    HidePart(character_->Display);
    CharacterRenderTextures::Instance().RenderToRenderTextureStart(character_, previewTexture_);
    characterRawImage->texture = previewTexture_;
}

void UIPopupCharacterViewer::OnExitEnd() {
    UIPopup::OnExitEnd();
    // The texture keeps its last picture, which must not greet the next hero.
    characterRawImage->texture = nullptr;
    CharacterRenderTextures::Instance().RenderToRenderTextureEnd();
    character_->ChangeLayer(Layer::Character);
    ShowPart(character_->Display);
    // The member is emptied before the call. The callback may therefore open the screen again with
    // a new `onClosed`, which would be lost if the clearing came afterwards.
    if (const auto callback = std::exchange(onClosed, {})) callback();
}

void UIPopupCharacterViewer::SettingCharacter() {
    const UserDataCharacter& hero = *characterData_;
    characterNameText->SetText(GameDataManager::GetCharacterName(hero.id));
    levelNumber->SetValue(hero.level, /*withAnimate=*/false);
    levelBar->SetValue(static_cast<float>(hero.exp), static_cast<float>(hero.MaxExp()));
    for (const auto box : statBoxes) box->Setting(characterData_);
    for (const auto box : upgradeBoxes) box->Setting(hero);
}

void UIPopupCharacterViewer::StatUpdate() {
    // `Reflash` and not `Setting`, so that boxes with `useOriginalValueDiff` go on comparing with
    // the value from when the screen was opened.
    for (const auto box : statBoxes) box->Reflash();
}

void UIPopupCharacterViewer::MakeEquipSlots() {
    RecycleChildren(rootSlots);
    slotItems.clear();

    const DataContainers& data = GameDataManager::GetData();
    const auto& layout = data.gameDataCharacterSlot[data.gameDataCharacter[characterData_->id].slot].slots;
    for (std::size_t index = 0; index < layout.size(); ++index) {
        // Slot and piece are paired by position: the third entry of the layout shows the piece
        // whose id is at index 2. `IndexOf` relies on `slotItems` keeping this order. `at` throws
        // if the hero has fewer ids than the layout has slots.
        const auto piece = UserDataManager::Instance().GetEquipItem(characterData_->equipItemCreateIds.at(index));
        const auto slot = Spawn(equipSlotItemTemplate, rootSlots);
        slot->Setting(layout[index], piece, Owned(this, &UIPopupCharacterViewer::OnSelectedEquippedSlot));
        slotItems.push_back(slot);
    }
}

void UIPopupCharacterViewer::MakeDeck() {
    RecycleChildren(deckScrollRect->content);
    deckCards.clear();
    for (const auto& entry : characterData_->cardDeck) {
        const auto row = Spawn(deckCardTemplate, deckScrollRect->content);
        // Passing a callback also lets the row show its first-card mark.
        row->Setting(entry, character_, /*useAttrDamage=*/false, Owned(this, &UIPopupCharacterViewer::OnDeckCardClick));
        deckCards.push_back(row);
    }
}

void UIPopupCharacterViewer::OnSelectedItem(Cell item) {
    if (!IsOpen()) return;
    // Consumables carry item data; a cell without it holds gear or a stone.
    if (item->ItemUserData()) {
        OnSelectedConsumable(item);
    } else {
        OnSelectedEquipment(item);
    }
}

void UIPopupCharacterViewer::OnDeckCardClick(Ref<UIDeckCard> deckCard) {
    if (!IsOpen()) return;
    UIPopupViewDeckCard::Popup()->Open(character_, deckCard->deckCardData(),
                                       Owned(this, &UIPopupCharacterViewer::OnSetFirstCard));
}

void UIPopupCharacterViewer::OnSetFirstCard(int cardId) {
    characterData_->SetFirstCard(cardId);
    // All rows read their flag again, so a mark that moves from one card to another is right on
    // both.
    for (const auto row : deckCards) row->FirstCardUpdate();
}

}  // namespace game
