/*
 * Rolls a merchant's stock and carries out trades between it and the player's run. Open rolls the
 * stock into the run record if none is there and fills two grids, whose taps lead to the buffer of
 * the base class. CBButtonTrade checks the coins and asks; on yes, Trade commits the whole buffer,
 * then the coins. The stock in the record is shared by Open, Purchase and Reset, so what was sold
 * out stays so at the next opening.
 */
#include "game/screens/store/ui_popup_store.h"

#include <cstdlib>

#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "game/battle/formula_character.h"
#include "game/core/shuffe_utility.h"
#include "game/core/text_helper.h"
#include "game/core/time_helper.h"
#include "game/gamedata/game_data_manager.h"
#include "game/player/user_data_manager.h"
#include "game/screens/inventory/ui_inventory.h"
#include "game/ui/ui_number.h"
#include "game/ui/ui_popup_alert_box.h"

namespace game {
namespace {

std::shared_ptr<UserDataStoreItem> MakeOffer(const GameDataStore::_items& entry) {
    const auto offer = std::make_shared<UserDataStoreItem>();
    if (entry.kind != GameDataStore::_items::kEquipItemKind) {
        // The createId is 0 while a thing is the merchant's; Purchase gives a piece of equipment
        // its own.
        offer->itemData = std::make_shared<UserDataItem>(/*createId=*/0, entry.id, entry.size);
        return offer;
    }

    offer->equipItemData = std::make_shared<UserDataEquipItem>(/*createId=*/0, entry.id, /*level=*/1);
    // Ids that fail this test keep level 1 and the attributes they were built with.
    if (IsEquipmentId(entry.id)) {
        offer->equipItemData->level = FormulaCharacter::RollEquipItemLevel();
        offer->equipItemData->attr = FormulaCharacter::RollEquipItemAttr();
    }
    return offer;
}

/// By its record, since the stock may hold two pieces of one id.
UserDataStoreItem& OfferShownBy(const UIInventoryItem& cell) {
    for (const auto& offer : UserDataManager::Instance().Run().dungeonStoreItems.value()) {
        if (cell.IsEqual(offer->GetItem())) return *offer;
    }
    throw Error("the merchant's stock has no offer of " + std::to_string(cell.ID()));
}

}  // namespace

REGISTER_TYPE(UIPopupStore, UITradePopup, CBButtonTrade)

StoreStock FormulaStore::GetSellItems(int storeId) {
    const GameDataStore& store = GameDataManager::GetData().gameDataStore[storeId];
    StoreStock stock;
    // Shuffled first, because the cap would otherwise favour entries early in the list. Each entry
    // gets one roll, so with a size of 3 the loop ends at the third success, but two successes
    // among all the entries leave a stock of 2.
    for (const auto& entry : ShuffeUtility::Shuffle(store.items)) {
        if (std::ssize(stock) >= store.size) break;
        if (App().GetRandom().Range(0, 100) <= entry.rate) stock.push_back(MakeOffer(entry));
    }
    return stock;
}

void UIPopupStore::Open(int storeId, std::function<void()> onClosed) {
    if (IsOpen()) return;
    // A reference, so that the roll lands in the run record. While a stock is there, `storeId` has
    // no effect.
    auto& stock = UserDataManager::Instance().Run().dungeonStoreItems;
    if (!stock) stock = FormulaStore::GetSellItems(storeId);

    UIPopup::Open();
    this->onClosed = std::move(onClosed);
    myInventory->OpenWithStoreMyItem(GridHandler());
    storeInventory->OpenWithStoreItem(*stock, GridHandler());
    UpdateTradePrice(/*isUpdate=*/false);
}

void UIPopupStore::OnEnterStart() {
    UITradePopup::OnEnterStart();
    UserDataManager& user = UserDataManager::Instance();
    coinNumber->SetValue(user.Coin(), /*withAnimate=*/false);
    user.onUpdateCoin.Subscribe(this, &UIPopupStore::CoinUpdate);
}

void UIPopupStore::OnExitEnd() {
    // Done before the base's exit, which ends by running `onClosed`.
    UserDataManager::Instance().onUpdateCoin.Unsubscribe(this);
    UITradePopup::OnExitEnd();
}

void UIPopupStore::CoinUpdate(int coin) {
    coinNumber->SetValue(coin);
}

// The buffer goes first, since its entries refer to cells of the grid emptied next. Without a run
// only the screen is cleared.
void UIPopupStore::Reset() {
    ClearBuffer();
    storeInventory->ClearItems();
    if (const auto run = UserDataManager::Instance().Dungeon) {
        run->dungeonStoreItems.reset();
        run->dungeonClearedBattle = true;
    }
}

TradeKind UIPopupStore::KindOf(Ref<UIInventoryItem> item) const {
    return storeInventory->ContainsItem(item) ? TradeKind::Buy : TradeKind::Sell;
}

void UIPopupStore::ShowTradePrice(int price, bool withAnimate) {
    // The sign comes from the format and the number is passed without it: -150 is set as 150 with
    // a minus in front. Zero gets no sign and the plus colour.
    tradePriceNumber->fotmat = price > 0 ? "+{0:n0}" : price < 0 ? "-{0:n0}" : "{0:n0}";
    tradePriceNumber->SetValue(std::abs(price), withAnimate);
    tradePriceNumber->valueTextMesh->color = price < 0 ? colorPriceMinus : colorPricePlus;
    // Depends on the buffer and not on the price, so a purchase and a sale that cancel out to 0
    // can still be traded.
    tradeButton->interactable = !Buffer().empty();
}

void UIPopupStore::CBButtonTrade() {
    if (!IsOpen()) return;
    const int price = CalcTradePrice();
    // The price is negative for a payment: 100 coins and -150 give -50 and are refused, while -100
    // leaves exactly 0 and passes.
    if (UserDataManager::Instance().Coin() + price < 0) return Notify(TextHelper::Get("코인부족"));
    AskYesNo(TextHelper::Get("상점거래확인", std::abs(price), TextHelper::Get(price < 0 ? "지불" : "획득")), "거래",
             "아니오", Owned(this, &UIPopupStore::Trade));
}

void UIPopupStore::Trade() {
    const int price = CalcTradePrice();
    // Purchases come before sales. With 3 of a stack held, buying 2 and selling 3 goes 3, 5, 2, so
    // the stack never runs empty and HandOver keeps its cell.
    for (const TradeEntry& entry : Buffer()) {
        if (entry.kind == TradeKind::Buy) Purchase(entry);
    }
    for (const TradeEntry& entry : Buffer()) {
        if (entry.kind == TradeKind::Sell) HandOver(entry);
    }
    UserDataManager& user = UserDataManager::Instance();
    // One net change, after both loops, with the balance that was summed while the buffer was
    // whole.
    user.SetCoin(user.Coin() + price);
    FinishTrade();
}

void UIPopupStore::Purchase(const TradeEntry& entry) {
    UserDataManager& user = UserDataManager::Instance();
    UserDataStoreItem& offer = OfferShownBy(*entry.source);
    InventoryRecord bought;
    if (offer.itemData) {
        offer.itemData->count -= entry.cell->Count();
        offer.isSoldout = offer.itemData->count <= 0;
        bought = user.AddItem(offer.itemData->id, entry.cell->Count(), /*isCallUpdate=*/true);
    } else {
        // A copy, so that the new id and time do not get into the offer that stays in the stock.
        const auto piece = std::make_shared<UserDataEquipItem>(*offer.equipItemData);
        piece->createId = user.CreateItemId();
        piece->datetime = TimeHelper::Now().ticks;
        offer.isSoldout = true;
        bought = user.AddEquipItem(piece, /*isCallUpdate=*/true);
    }
    if (offer.isSoldout) entry.source->SoldoutMark();
    // The bought thing gets the same tap handler as the rest of the grid, so it can be sold in a
    // later trade.
    myInventory->AddItem(bought, GridHandler());
}

}  // namespace game
