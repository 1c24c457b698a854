/*
 * Declares the hero screen, whose methods are spread over three source files that work on the same
 * fields. `character_` is the hero in battle and `characterData_` is its record, so a change made
 * through the one can be read through the other. `slotItems` and `deckCards` mirror that record on
 * screen and have to be refreshed or rebuilt when it changes.
 */
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/ui/fwd.h"
#include "game/ui/ui_popup.h"

namespace engine {
class RenderTexture;
}

namespace game {

class BattleCharacter;
class UIBar;
class UICharacterStatBox;
class UICharacterUpgradeBox;
class UIDeckCard;
class UIEquipSlotItem;
class UIInventory;
class UIInventoryItem;
class UINumber;
struct UserDataCharacter;

/// The screen on which a hero is equipped and given items between battles. It changes only the run's records.
class UIPopupCharacterViewer : public UIPopupOf<UIPopupCharacterViewer> {
public:
    using UIPopup::Open;
    // Ignored while the screen is already open. `onClosed` runs once, after the exit has ended and
    // the hero is back on its own layer.
    void Open(Ref<BattleCharacter> character, std::function<void()> onClosed = {});
    /// What a tap on a cell of the grid does.
    void OnSelectedItem(Ref<UIInventoryItem> item);
    // Redraws the stat boxes alone; level, slots and deck stay as they are.
    void StatUpdate();

    Ref<BattleCharacter> character() const { return character_; }
    const std::shared_ptr<UserDataCharacter>& characterData() const { return characterData_; }

    Ref<RawImage> characterRawImage;
    Ref<Label> characterNameText;
    Ref<UINumber> levelNumber;
    Ref<UIBar> levelBar;
    Ref<Transform> rootStats;
    Ref<Transform> rootUpgradeStats;
    Ref<Transform> rootSlots;
    Ref<UIEquipSlotItem> equipSlotItemTemplate;
    Ref<UIInventory> inventory;
    Ref<ScrollView> deckScrollRect;
    Ref<UIDeckCard> deckCardTemplate;
    Ref<Button> backButton;
    FIELDS(characterRawImage, characterNameText, levelNumber, levelBar, rootStats, rootUpgradeStats, rootSlots,
           equipSlotItemTemplate, inventory, deckScrollRect, deckCardTemplate, backButton)

    std::vector<Ref<UIEquipSlotItem>> slotItems;
    // One row for each deck entry, in deck order. Rebuilt on each opening, then refreshed in
    // place.
    std::vector<Ref<UIDeckCard>> deckCards;
    // Found once in `OnCreate` and filled anew for each hero, unlike the slots and deck rows,
    // which are spawned again.
    std::vector<Ref<UICharacterStatBox>> statBoxes;
    std::vector<Ref<UICharacterUpgradeBox>> upgradeBoxes;
    std::function<void()> onClosed;

private:
    using Cell = Ref<UIInventoryItem>;

    // The screen and the deck: ui_popup_character_viewer.cpp
    void OnCreate() override;
    void OnEnterEnd() override;
    void OnExitEnd() override;
    void SettingCharacter();
    void MakeEquipSlots();
    void MakeDeck();
    void OnDeckCardClick(Ref<UIDeckCard> deckCard);
    void OnSetFirstCard(int cardId);

    // Gear and relic stones: ui_popup_character_viewer_equipment.cpp
    void OnSelectedEquipment(Cell item);
    void OnSelectedEquippedSlot(Ref<UIEquipSlotItem> slotItem);
    void ConfirmGear(Cell item);
    void Equip(Cell item);
    void OnConfirmedVornStone(Cell item, bool isEquip);
    void EquipVornStone(Cell item, bool isChange);
    void UnequipVornStone(Cell item);
    void EmptySlot(Ref<UIEquipSlotItem> slot);
    // None if no slot suits the item, and also if several do.
    Ref<UIEquipSlotItem> OnlySlotFor(Cell item) const;
    Ref<UIEquipSlotItem> SlotOfGroup(Cell stone) const;
    // The slot must be one of `slotItems`; for another one the result is the size of the list,
    // which is no valid index.
    int IndexOf(Ref<UIEquipSlotItem> slot) const;
    /// The hero in whose slot the piece is, or none.
    static Ref<BattleCharacter> HolderOf(std::uint64_t createId);

    // Consumable items: ui_popup_character_viewer_items.cpp
    void OnSelectedConsumable(Cell item);
    void AskToUse(Cell item);
    // The first id is the piece that was improved, the others are those used up for it. The list
    // must not be empty.
    void OnEquipUpgraded(Cell item, const std::vector<std::uint64_t>& createIds);
    void OnVornStoneChanged(Cell item, std::uint64_t createId);
    void OnCardSizedUp(Cell item, int cardId);
    void OnRested(Cell item);
    void Consume(Cell item, bool showUseFX);
    // Takes the id and not the cell, because it finishes after the caller has returned.
    Routine RemoveConsumableItemRoutine(std::uint64_t createId);

    Ref<BattleCharacter> character_;
    std::shared_ptr<UserDataCharacter> characterData_;
    // Made once and reused for each hero shown.
    std::shared_ptr<RenderTexture> previewTexture_;
};

}  // namespace game
