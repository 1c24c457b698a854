/*
 * Plays the stretch between battles at a dungeon spot: equipping heroes, trading, donating,
 * resting and moving on. ActAtSpot takes one step per call, and Once remembers what was already
 * tried at the spot, so that the next call gets further down the list. The predicates judge an
 * item by the data tables and the heroes' equipment, and Outfit, Shop and Donate apply them to the
 * cells on their screens. Use and MoveOne tap a cell and deal with the popup that follows, so the
 * matching screen must be open first.
 */
#include <algorithm>

#include "engine/ui/button.h"
#include "engine/ui/scroll_view.h"
#include "game/battle/battle_character.h"
#include "game/battle/battle_spot.h"
#include "game/battle/hud/ui_panel_battle.h"
#include "game/dungeon/dialogue/little_human.h"
#include "game/dungeon/dungeon_manager.h"
#include "game/dungeon/panels/ui_panel_navi_menu.h"
#include "game/dungeon/rooms/room_container.h"
#include "game/dungeon/rooms/sub_dungeon_portal.h"
#include "game/gamedata/game_data_manager.h"
#include "game/player/user_data_manager.h"
#include "game/screens/character/item_popups.h"
#include "game/screens/character/ui_deck_card.h"
#include "game/screens/character/ui_popup_character_viewer.h"
#include "game/screens/character/ui_popup_confirm_equip_item.h"
#include "game/screens/character/ui_popup_confirm_vorn_stone.h"
#include "game/screens/character/ui_popup_view_deck_card.h"
#include "game/screens/inventory/ui_inventory.h"
#include "game/screens/store/trade_dialogs.h"
#include "game/screens/store/ui_popup_donation.h"
#include "game/screens/store/ui_popup_store.h"
#include "game/ui/ui_popup_alert_box.h"
#include "pilot/hand.h"
#include "pilot/player.h"
#include "pilot/tactics.h"

namespace pilot {
namespace {

using Cell = Ref<UIInventoryItem>;
using Menu = EnumDataNaviMenuKind;

constexpr float kScreenTime = 0.6f;
constexpr float kHealthToTakePortal = 0.7f;
constexpr float kHealthToRest = 0.9f;
// Compared with one hero's HPRate, while the other limits here are compared with PartyHealth.
constexpr float kHealthForPotion = 0.5f;
constexpr float kHealthForTent = 0.45f;

const DataContainers& Tables() {
    return GameDataManager::GetData();
}

std::shared_ptr<UserDataEquipItem> Worn(std::uint64_t createId) {
    return UserDataManager::Instance().GetEquipItem(createId);
}

// Slot 0 holds the gear, the slots after it the stones. An empty slot counts as worth 0, and the
// comparison is strict, so gear of equal worth is not swapped.
bool IsBetterGear(const BattleCharacter& hero, const UserDataEquipItem& gear) {
    const auto held = Worn(hero.characterUserData->equipItemCreateIds.at(0));
    return GearWorth(hero, gear) > (held ? GearWorth(hero, *held) : 0);
}

/// A stone of an attribute is of use only to a hero with cards of it.
bool SuitsStone(const BattleCharacter& hero, int stoneId) {
    const StatOrAttr kind = Tables().gameDataVornStone[stoneId].stat.kind;
    const auto isOfAttr = [&](const auto& card) { return Tables().gameDataCard[card->id].attr == kind.Attr(); };
    return !kind.IsAttr() || std::ranges::any_of(hero.characterUserData->cardDeck, isOfAttr);
}

// A stone needs a free slot, marked by a createId of 0, and no equipped stone of its own group.
// With slots {12, 0, 57}, where 57 is a stone of group 2, a stone of group 3 fits but another of
// group 2 does not.
bool HasRoomForStone(const BattleCharacter& hero, int stoneId) {
    if (!SuitsStone(hero, stoneId)) return false;
    const std::vector<std::uint64_t>& slots = hero.characterUserData->equipItemCreateIds;
    const Nullable<int> group = Tables().gameDataVornStone[stoneId].groupId;
    const auto isOfGroup = [&](std::uint64_t createId) {
        const auto piece = Worn(createId);
        return piece && IsVornStoneId(piece->id) && Tables().gameDataVornStone[piece->id].groupId == group;
    };
    return std::count(slots.begin() + 1, slots.end(), 0) > 0 && std::ranges::none_of(slots, isOfGroup);
}

bool IsPotion(const GameDataItem& item) {
    return item.kind == EnumDataItemKind::BattleEffect &&
           Tables().gameDataBattleEffect[item.battleEffect.at(0).id].effectType == EnumDataBattleEffectType::Heal;
}

// Useless means that no hero has room for it, so a stone can become useless as slots fill up. An
// equipped stone does not count.
bool IsUselessStone(Cell cell) {
    const auto piece = cell->EquipItemUserData();
    if (!piece || !IsVornStoneId(piece->id) || piece->isEquipped) return false;
    return std::ranges::none_of(DungeonManager::Instance().characters,
                                [&](auto hero) { return HasRoomForStone(*hero, piece->id); });
}

bool WantsItem(const BattleCharacter& hero, const GameDataItem& item) {
    // Potions are battle effects too and must be caught before the switch, whose BattleEffect case
    // would want one at full health whenever its effect is not active.
    if (IsPotion(item)) return hero.HPRate() < kHealthForPotion;
    switch (item.kind.value()) {
        case EnumDataItemKind::BattleEffect: return !hero.FindBattleEffect(item.battleEffect.at(0).id);
        case EnumDataItemKind::EquipUpgrade: return !UIPopupEquipUpgrade::UpgradableGroups().empty();
        case EnumDataItemKind::StoneChange:
            return std::ranges::any_of(DungeonManager::Instance().myItems, IsUselessStone);
        case EnumDataItemKind::CardCountUp: return true;
        case EnumDataItemKind::Rest: return PartyHealth() < kHealthForTent;
        default: return false;
    }
}

bool Wants(const BattleCharacter& hero, Cell cell) {
    const auto piece = cell->EquipItemUserData();
    if (!piece) return WantsItem(hero, Tables().gameDataItem[cell->ID()]);
    if (piece->isEquipped || cell->CalcPrice(TradeKind::Sell) == 0) return false;
    return IsVornStoneId(piece->id) ? HasRoomForStone(hero, piece->id) : IsBetterGear(hero, *piece);
}

bool AnyoneWants(Cell cell) {
    return std::ranges::any_of(DungeonManager::Instance().characters, [&](auto hero) { return Wants(*hero, cell); });
}

// Equipment may go when nobody wants it. Of the other items just two kinds may, so a potion is
// kept even while every hero is healthy and Wants refuses it.
bool IsSpare(Cell cell) {
    if (const auto piece = cell->EquipItemUserData()) return !piece->isEquipped && !AnyoneWants(cell);
    const EnumDataItemKind kind = Tables().gameDataItem[cell->ID()].kind;
    return kind == EnumDataItemKind::StatChange || kind == EnumDataItemKind::RuneUpgrade;
}

// Unlike WantsItem, this ignores the present need: a potion is worth buying at full health.
bool IsWorthBuying(Cell cell) {
    if (cell->EquipItemUserData()) return AnyoneWants(cell);
    const GameDataItem& item = Tables().gameDataItem[cell->ID()];
    return IsPotion(item) || item.kind == EnumDataItemKind::EquipUpgrade || item.kind == EnumDataItemKind::Rest;
}

/// The cell of a piece that somebody holds, or else the first.
Cell PieceToUpgrade() {
    const auto cells = UIPopupEquipUpgrade::Popup()->content->GetObject()->GetComponentsInChildren<UIInventoryItem>();
    const auto held = std::ranges::find_if(cells, [](Cell cell) { return cell->EquipItemUserData()->isEquipped; });
    return held != cells.end() ? *held : cells.empty() ? nullptr : cells.front();
}

Cell StoneToChange() {
    const auto cells = UIPopupVornStoneChange::Popup()->GetObject()->GetComponentsInChildren<UIInventoryItem>();
    const auto useless = std::ranges::find_if(cells, IsUselessStone);
    return useless != cells.end() ? *useless : nullptr;
}

/// On the character screen.
Ref<UIDeckCard> BestDeckCard(const std::vector<Ref<UIDeckCard>>& deck) {
    // The deck must not be empty, since ranges::max has no result for an empty range. The hero
    // comes from the character screen even when the cards belong to the size-up popup.
    const BattleCharacter& hero = *UIPopupCharacterViewer::Popup()->character();
    return std::ranges::max(deck, {}, [&](Ref<UIDeckCard> card) {
        return DeckWorth(hero, Tables().gameDataCard[card->deckCardData()->id]);
    });
}

}  // namespace

// True the first time a deed is named at a spot, false after that. A change in any of the four
// values makes it a new spot: when the spot index goes from 5 to 6, the text differs, the set is
// emptied and "shop" is true again.
bool Player::Once(const std::string& deed) {
    const UserDataManager& user = UserDataManager::Instance();
    const std::string spot =
        fmt::format("{} {} {} {}", user.Player->gameSystem.totalDungeonEnteredCount, user.Run().playingDungeonSpotIndex,
                    user.Run().dungeonClearedBattle, user.Run().dungeonClearedSubPortal);
    if (std::exchange(spotOfDeeds_, spot) != spot) deeds_.clear();
    return deeds_.insert(deed).second;
}

// Returns once a step has been taken and leaves the rest to later calls; a menu choice or tap that
// fails falls through to the next step. Once stands after the conditions, so that a deed nobody
// needs yet is not used up, but before the tap, so that a failed one is not repeated at this spot.
Routine Player::ActAtSpot() {
    const DungeonManager& dungeon = DungeonManager::Instance();
    if (Once("look round")) co_return co_await WaitRealSeconds(1.2f);

    if (IsCareful()) {
        for (const Ref<BattleCharacter> hero : dungeon.characters) {
            const bool needsAnything =
                std::ranges::any_of(dungeon.myItems, [&](Cell cell) { return Wants(*hero, cell); });
            if (needsAnything && Once("outfit " + std::to_string(hero->ID()))) co_return co_await Outfit(hero);
        }
        const auto human = dungeon.nowRoomContainer->GetComponentInChildren<LittleHuman>();
        if (human && Once("talk") && co_await hand::Tap(human)) co_return;
        if (Once("shop") && co_await ChooseFromMenu(Menu::Store)) co_return co_await Shop();
        if (std::ranges::any_of(dungeon.myItems, IsSpare) && Once("donate") &&
            co_await ChooseFromMenu(Menu::Donation)) {
            co_return co_await Donate();
        }
        // Rest comes before the portal. At a party health of 0.8 a call may rest and a later one
        // take the portal; at 0.6 the portal is passed over with its deed unspent, so it can still
        // be taken here once health reaches 0.7.
        if (PartyHealth() < kHealthToRest && Once("rest") && co_await ChooseFromMenu(Menu::Rest)) co_return;
        const Ref<Object> portal = dungeon.subDungeonPortal->GetObject();
        if (portal->IsActiveSelf() && PartyHealth() >= kHealthToTakePortal && Once("portal") &&
            co_await hand::Tap(portal))
            co_return;
    }
    // The short circuit opens a chest before leaving, and the door is tapped when neither menu
    // button could be. A player who is not careful comes here right after looking round.
    if (co_await ChooseFromMenu(Menu::OpenChest) || co_await ChooseFromMenu(Menu::Move)) co_return;
    co_await hand::Tap(dungeon.nowRoomContainer->door);
}

Task<bool> Player::ChooseFromMenu(Menu kind) {
    const auto buttons = DungeonManager::Instance().panelBattle->panelNaviMenu->buttons;
    for (const Ref<UINaviMenuButton> button : buttons) {
        if (button->menuKind != kind || !button->GetObject()->IsActiveInHierarchy()) continue;
        const bool tapped = co_await hand::Tap(button);
        co_await WaitRealSeconds(kScreenTime);
        co_return tapped;
    }
    co_return false;
}

Routine Player::Outfit(Ref<BattleCharacter> hero) {
    if (!co_await hand::Tap(hero)) co_return;
    co_await WaitRealSeconds(kScreenTime);

    const Ref<UIPopupCharacterViewer> screen = UIPopupCharacterViewer::Popup();
    // A copy, because using an item can change the inventory during the loop; ContainsItem skips
    // cells that have gone since.
    const std::vector<Cell> cells = screen->inventory->items;
    for (const Cell cell : cells) {
        if (TopPopup() != screen) co_return;
        // Wants is asked afresh for each cell, against what the hero wears by then. With gear
        // worth 4 on and cells worth 5, 8 and 6, the 5 and then the 8 are put on, and the 6 is
        // passed over.
        if (screen->inventory->ContainsItem(cell) && Wants(*screen->character(), cell)) co_await Use(cell);
    }
    if (TopPopup() == screen) co_await ChooseFirstCard();
    if (TopPopup() == screen) co_await hand::Tap(screen->backButton);
}

Routine Player::ChooseFirstCard() {
    const Ref<UIDeckCard> best = BestDeckCard(UIPopupCharacterViewer::Popup()->deckCards);
    if (best->deckCardData()->getFirstCard || !co_await hand::Tap(best)) co_return;
    co_await WaitRealSeconds(kScreenTime);
    const Ref<UIPopupViewDeckCard> view = UIPopupViewDeckCard::Popup();
    co_await Confirm(view->firstCardButton);
    // Confirming may have closed the view already, and going back then would act on the screen
    // beneath it.
    if (TopPopup() == view) co_await hand::Back();
    co_await WaitRealSeconds(kScreenTime);
}

// The popup that the tap raises decides what to do. Upgrade, stone change and size-up need a
// target chosen, then a second's wait before their complete button is tapped. Anything else is
// left to AnswerAlert, which does nothing when no alert is open.
Routine Player::Use(Cell cell) {
    if (!co_await hand::Tap(cell)) co_return;
    co_await WaitRealSeconds(kScreenTime);

    const Ref<UIPopup> popup = TopPopup();
    if (const auto gear = popup.As<UIPopupConfirmEquipItem>()) {
        co_await Confirm(gear->equipButton);
    } else if (const auto stone = popup.As<UIPopupConfirmVornStone>()) {
        co_await Confirm(stone->equipButton);
    } else if (const auto upgrade = popup.As<UIPopupEquipUpgrade>()) {
        co_await Confirm(PieceToUpgrade());
        co_await WaitRealSeconds(1);
        co_await hand::Tap(upgrade->completeButton);
    } else if (const auto change = popup.As<UIPopupVornStoneChange>()) {
        co_await Confirm(StoneToChange());
        co_await WaitRealSeconds(1);
        co_await hand::Tap(change->completeButton);
    } else if (const auto sizeUp = popup.As<UIPopupCardSizeUp>()) {
        co_await Confirm(BestDeckCard(sizeUp->scrollView->GetObject()->GetComponentsInChildren<UIDeckCard>()));
        co_await WaitRealSeconds(1);
        co_await hand::Tap(sizeUp->completeButton);
    } else {
        co_await AnswerAlert();
    }
    co_await WaitRealSeconds(kScreenTime);
}

// Selling comes first so that the proceeds count towards the purse, which is the coins plus the
// balance of goods moved but not yet traded. The popup is not closed here or in Donate; Answer has
// no case for either and goes back.
Routine Player::Shop() {
    const Ref<UIPopupStore> store = UIPopupStore::Popup();
    const std::vector<Cell> mine = store->myInventory->items;
    for (const Cell cell : mine) {
        if (IsSpare(cell)) co_await MoveOne(cell);
    }

    std::vector<Cell> stock = store->storeInventory->items;
    std::ranges::stable_sort(stock, std::greater(), [](Cell cell) { return cell->CalcPrice(TradeKind::Buy); });
    for (const Cell cell : stock) {
        const int purse = UserDataManager::Instance().Coin() + store->CalcTradePrice();
        if (cell->CalcPrice(TradeKind::Buy) > purse || !IsWorthBuying(cell)) continue;
        const int wanted = cell->EquipItemUserData() ? 1 : cell->Count();
        // The whole stack is moved, then trimmed. With 100 coins and 5 units at 30, the purse
        // stands at 100 - 150 = -50; two go back, and 3 are bought for 90. One unit is kept in any
        // case, and the price check above has made sure that it can be paid for.
        for (int taken = 0; taken < wanted; ++taken) co_await MoveOne(cell);
        // Of a stack, what the purse will not cover goes back.
        for (int left = wanted; left > 1 && UserDataManager::Instance().Coin() + store->CalcTradePrice() < 0; --left) {
            co_await MoveOne(store->Buffer().back().cell);
        }
    }
    if (!store->Buffer().empty()) co_await Confirm(store->tradeButton);
    // What was bought is still to be put on.
    std::erase_if(deeds_, [](const std::string& deed) { return deed.starts_with("outfit"); });
}

Routine Player::Donate() {
    const Ref<UIPopupDonation> donation = UIPopupDonation::Popup();
    const std::vector<Cell> mine = donation->myInventory->items;
    if (const auto spare = std::ranges::find_if(mine, IsSpare); spare != mine.end()) co_await MoveOne(*spare);
    if (!donation->Buffer().empty()) co_await Confirm(donation->tradeButton);
}

// TopPopup is asked again for each dialog, because either, both or neither may appear. Shop counts
// on one call moving one unit.
Routine Player::MoveOne(Cell cell) {
    if (!co_await hand::Tap(cell)) co_return;
    co_await WaitRealSeconds(kScreenTime);
    if (const auto offer = TopPopup().As<UIPopupConfirmTradeItem>()) co_await hand::Tap(offer->tradeButton);
    if (const auto count = TopPopup().As<UIPopupSelectTradeCount>()) co_await hand::Tap(count->okButton);
    co_await AnswerAlert();
}

}  // namespace pilot
