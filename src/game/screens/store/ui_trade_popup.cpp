/*
 * Moves things between grids and a trade buffer, and keeps the price in step. A tap on a grid cell
 * opens the confirm popup, whose count goes to ItemToBuffer; a tap on a buffer cell leads to
 * BufferItemRemove, which gives the count back to the source cell. Subclasses decide the kind of a
 * trade and how its price looks, and commit by calling HandOver for what leaves the run and then
 * FinishTrade. Until then only cells and `buffer_` change.
 */
#include "game/screens/store/ui_trade_popup.h"

#include <algorithm>

#include "engine/particles/particle_system.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "game/core/fx_helper.h"
#include "game/core/text_helper.h"
#include "game/player/user_data_manager.h"
#include "game/screens/inventory/ui_inventory.h"
#include "game/screens/store/trade_dialogs.h"
#include "game/screens/widgets/widget_parts.h"

namespace game {
namespace {

constexpr float kPunchStrength = 0.2f;
constexpr float kPunchTime = 0.3f;

void Discard(Ref<UIInventoryItem> cell) {
    HidePart(cell);
    Recycle(cell);
}

}  // namespace

REGISTER_TYPE(UITradePopup, UIPopup)

UIInventoryItem::OnSelect UITradePopup::GridHandler() {
    return Owned(this, &UITradePopup::OnSelectedItem);
}

void UITradePopup::OnExitEnd() {
    UIPopup::OnExitEnd();
    HidePart(fxTradeComplete);
    // Walks a copy, because BufferItemRemove erases from `buffer_`.
    for (const TradeEntry& entry : std::vector(buffer_))
        BufferItemRemove(/*useFx=*/false, entry.cell, entry.cell->Count());
    // Taken out before the call, so it runs once, and a callback that opens the screen again can
    // set a new `onClosed` without losing it.
    if (const auto callback = std::exchange(onClosed, {})) callback();
}

void UITradePopup::OnSelectedItem(Ref<UIInventoryItem> item) {
    if (!IsOpen()) return;
    UIPopupConfirmTradeItem::Popup()->Open(KindOf(item), item->ItemData(), item->Count(),
                                           Owned(this, [this, item](int count) { ItemToBuffer(item, count); }));
}

void UITradePopup::ItemToBuffer(Ref<UIInventoryItem> item, int count) {
    const TradeKind kind = KindOf(item);
    // A source cell has at most one entry. Adding 3 and later 2 from the same cell gives one
    // buffer cell of 5.
    const auto entry = std::ranges::find(buffer_, item, &TradeEntry::source);
    if (entry == buffer_.end()) {
        buffer_.push_back({MakeBufferCell(*item, kind, count), item, kind});
    } else {
        entry->cell->AddCount(count);
    }
    // BufferItemRemove is the reverse of this, with AddCount and StoreUnset on the source.
    item->GiveUp(kind, count);
    UpdateTradePrice(/*isUpdate=*/true);
}

Ref<UIInventoryItem> UITradePopup::MakeBufferCell(const UIInventoryItem& source, TradeKind kind, int count) {
    InventoryRecord record = source.ItemData();
    // A stack gets a record of its own, so that the count in the buffer can change without
    // touching the stack in the run. Equipment keeps the record of its source.
    if (const auto stack = source.ItemUserData()) {
        const auto share = std::make_shared<UserDataItem>(*stack);
        share->count = count;
        record = share;
    }

    const auto cell = Spawn(itemTemplate, rootTradeBuffer);
    cell->Setting(record, Owned(this, &UITradePopup::OnSelectedItemByBuffer));
    cell->ShowTradeMark(kind);
    ShowPart(cell->storeUnsetButton);
    return cell;
}

void UITradePopup::OnSelectedItemByBuffer(Ref<UIInventoryItem> item) {
    if (!IsOpen()) return;
    // A single thing goes back at once, as there is no count to choose.
    if (item->Count() <= 1) return BufferItemRemove(/*useFx=*/true, item, 1);
    const auto takeBack = Owned(this, [this, item](int count) { BufferItemRemove(/*useFx=*/true, item, count); });
    UIPopupSelectTradeCount::Popup()->Open(TextHelper::Get("제거개수설정"), TextHelper::Get("제거하기"), item->ID(),
                                           item->Count(), takeBack);
}

void UITradePopup::BufferItemRemove(bool useFx, Ref<UIInventoryItem> item, int removeCount) {
    const auto entry = std::ranges::find(buffer_, item, &TradeEntry::cell);
    // The cell may have left the buffer since the count was asked for; then there is nothing to
    // give back.
    if (entry == buffer_.end()) return;

    item->AddCount(-removeCount);
    entry->source->AddCount(removeCount);
    entry->source->StoreUnset(useFx);
    // Equipment leaves whole. A stack of 5 that gives back 2 stays with 3, and goes only at 0. The
    // erase comes last, since it ends the use of `entry`.
    if (item->EquipItemUserData() || item->Count() <= 0) {
        Discard(item);
        buffer_.erase(entry);
    }
    UpdateTradePrice(/*isUpdate=*/true);
}

int UITradePopup::CalcTradePrice() const {
    int balance = 0;
    for (const TradeEntry& entry : buffer_) {
        // Buying 2 at 30 and selling 1 at 50 gives -60 + 50 = -10, a payment. Donations add like
        // sales.
        const int worth = entry.cell->CalcPrice(entry.kind) * entry.cell->Count();
        balance += entry.kind == TradeKind::Buy ? -worth : worth;
    }
    return balance;
}

void UITradePopup::UpdateTradePrice(bool isUpdate) {
    ShowTradePrice(CalcTradePrice(), isUpdate);
    ShowPart(tradeEmptyObject, buffer_.empty());
}

void UITradePopup::HandOver(const TradeEntry& entry) {
    UserDataManager& user = UserDataManager::Instance();
    const UIInventoryItem& thing = *entry.cell;
    if (thing.EquipItemUserData()) {
        // Pieces are found by createId, since two may share an id; stacks go by id and count.
        user.RemoveEquipItem(thing.CreateId(), /*isCallUpdate=*/true);
    } else if (user.AddItem(thing.ID(), -thing.Count(), /*isCallUpdate=*/true)) {
        // The same trade may have bought more of a stack that was marked as all sold.
        return entry.source->StoreUnset(/*useFX=*/false);
    }
    // Reached for equipment and for stacks of which nothing is left.
    myInventory->RemoveItem(thing.CreateId());
}

void UITradePopup::ClearBuffer() {
    // The buffer is emptied before its cells are recycled, so no entry refers to a cell that is
    // back in the pool.
    for (const TradeEntry& entry : std::exchange(buffer_, {})) Discard(entry.cell);
}

void UITradePopup::FinishTrade() {
    // Cleared first, so that the price shown next is that of an empty buffer, 0.
    ClearBuffer();
    UpdateTradePrice(/*isUpdate=*/true);
    tween::PunchScale(tradeButton->GetTransform(), Vec3::One() * kPunchStrength, kPunchTime).SetEase(Ease::OutBack);
    FXHelper::Play(fxTradeComplete);
}

}  // namespace game
