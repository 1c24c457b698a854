#pragma once

#include "game/screens/inventory/ui_inventory_item.h"
#include "game/ui/ui_popup.h"

namespace game {

class UIInventory;

/// A thing that waits to be traded: its cell in the buffer, and the cell of a grid that it was taken from.
struct TradeEntry {
    Ref<UIInventoryItem> cell;
    Ref<UIInventoryItem> source;
    TradeKind kind = TradeKind::Sell;
};

/// What the store and the donation screen share: things are gathered in a buffer, and no record changes until the
/// whole buffer is committed. Closing the screen gives everything back.
class UITradePopup : public UIPopup {
public:
    /// A tap on a cell of a grid.
    void OnSelectedItem(Ref<UIInventoryItem> item);
    void ItemToBuffer(Ref<UIInventoryItem> item, int count);
    /// A tap on a cell of the buffer.
    void OnSelectedItemByBuffer(Ref<UIInventoryItem> item);
    void BufferItemRemove(bool useFx, Ref<UIInventoryItem> item, int removeCount);
    /// What the player would gain; negative for a payment.
    int CalcTradePrice() const;
    void UpdateTradePrice(bool isUpdate);
    const std::vector<TradeEntry>& Buffer() const { return buffer_; }

    Ref<UIInventory> myInventory;
    Ref<UIInventoryItem> itemTemplate;
    Ref<Transform> rootTradeBuffer;
    Ref<Button> tradeButton;
    Ref<Object> tradeEmptyObject;
    Ref<ParticleSystem> fxTradeComplete;
    Color colorPricePlus;
    Color colorPriceMinus;
    FIELDS(myInventory, itemTemplate, rootTradeBuffer, tradeButton, tradeEmptyObject, fxTradeComplete, colorPricePlus,
           colorPriceMinus)

    std::function<void()> onClosed;

protected:
    virtual TradeKind KindOf(Ref<UIInventoryItem> item) const = 0;
    virtual void ShowTradePrice(int price, bool withAnimate) = 0;

    void OnExitEnd() override;
    UIInventoryItem::OnSelect GridHandler();
    /// Takes a sold or donated thing out of the run.
    void HandOver(const TradeEntry& entry);
    /// Empties the buffer without giving anything back.
    void ClearBuffer();
    void FinishTrade();

private:
    Ref<UIInventoryItem> MakeBufferCell(const UIInventoryItem& source, TradeKind kind, int count);

    std::vector<TradeEntry> buffer_;
};

}  // namespace game
