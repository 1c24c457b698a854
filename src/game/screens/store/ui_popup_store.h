#pragma once

#include "game/screens/store/ui_trade_popup.h"

namespace game {

using StoreStock = std::vector<std::shared_ptr<UserDataStoreItem>>;

class FormulaStore {
public:
    /// Rolls a merchant's stock.
    static StoreStock GetSellItems(int storeId);
};

/// The merchant's screen. The stock is rolled at the first opening and kept in the run record until `Reset`.
class UIPopupStore : public UITradePopup {
public:
    static Ref<UIPopupStore> Popup() { return Find("PopupStore", kPopupCategory).As<UIPopupStore>(); }

    using UIPopup::Open;
    void Open(int storeId, std::function<void()> onClosed = {});
    void CBButtonTrade();
    void CoinUpdate(int coin);
    /// Forgets the stock, and marks the run's spot as done.
    void Reset();

    Ref<UINumber> coinNumber;
    Ref<UIInventory> storeInventory;
    Ref<UINumber> tradePriceNumber;
    FIELDS(coinNumber, storeInventory, tradePriceNumber)

private:
    void OnEnterStart() override;
    void OnExitEnd() override;
    TradeKind KindOf(Ref<UIInventoryItem> item) const override;
    void ShowTradePrice(int price, bool withAnimate) override;
    void Trade();
    void Purchase(const TradeEntry& entry);
};

}  // namespace game
