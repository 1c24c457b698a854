/*
 * Draws one inventory record into a cell and keeps the cell in step with trades and equipping.
 * Setting clears the optional parts, stores the record and calls DataSerialize, which picks
 * DrawStack or DrawEquipment by what the variant holds. Those two fill the cached id, date, count
 * and tab that the other methods read, so a price makes sense only after Setting. The count is the
 * cell's own copy, which trades lower while the record keeps its number. The record itself is
 * shared, and ShowEquipMark writes to it.
 */
#include "game/screens/inventory/ui_inventory_item.h"

#include <algorithm>

#include "engine/particles/particle_system.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_tweens.h"
#include "game/core/fx_helper.h"
#include "game/core/text_helper.h"
#include "game/gamedata/game_data_manager.h"
#include "game/screens/widgets/currency_numbers.h"
#include "game/screens/widgets/widget_parts.h"
#include "game/ui/ui_image_group.h"
#include "game/ui/ui_number.h"

namespace game {
namespace {

// Frame keys for the two kinds of record with a fixed frame; DrawGear passes the grade of the row
// instead.
constexpr int kStackFrame = 0;
constexpr int kVornStoneFrame = 10000;
constexpr float kUnequipFadeTime = 0.3f;

// Null both when the variant holds the other type and when it holds a null pointer of this one, so
// callers need a single test.
template <class Record>
std::shared_ptr<Record> RecordOf(const InventoryRecord& record) {
    const auto* held = std::get_if<std::shared_ptr<Record>>(&record);
    return held ? *held : nullptr;
}

void ShowText(Ref<Label> label, std::string text) {
    if (!label) return;
    ShowPart(label);
    label->SetText(std::move(text));
}

// Takes a RowId so that an item id and an attribute can both be the key. The group has to be set.
void ShowImage(Ref<UIImageGroup> group, RowId key) {
    ShowPart(group);
    group->SetImage(key.value);
}

// The word is set at each call because a mark serves more than one: the sell mark also announces
// donations, the buy mark also a sold-out item.
void ShowMark(Ref<Object> mark, std::string_view textKey) {
    if (!mark) return;
    ShowPart(mark);
    mark->GetComponentInChildren<Label>()->SetText(TextHelper::Get(textKey));
}

}  // namespace

REGISTER_TYPE(UIInventoryItem, Component, OnClick)

std::string EquipmentName(int id) {
    const DataContainers& data = GameDataManager::GetData();
    // IsEquipmentId decides which of the two tables the id belongs to.
    return TextHelper::Get(IsEquipmentId(id) ? data.gameDataEqiupItem[id].name : data.gameDataVornStone[id].name);
}

// Init has to run before the drawing: it hides parts that the draw methods show again only where
// the record calls for them. An empty onSelect drops the callback of the cell's previous use.
Ref<UIInventoryItem> UIInventoryItem::Setting(InventoryRecord itemData, OnSelect onSelect) {
    this->onSelect = std::move(onSelect);
    Init();
    // Lifts the lock that SoldoutMark or GiveUp may have left on a reused cell.
    SetClickable(true);
    itemData_ = std::move(itemData);
    DataSerialize();
    // A new record shows its count at once; only a change counts up or down.
    countNumber->SetValue(count_, /*withAnimate=*/false);
    return this;
}

// The frame, the count and the used mark are not in this list, since DrawStack and DrawEquipment
// each settle them.
void UIInventoryItem::Init() {
    for (const ObjectPool::Subject part : std::initializer_list<ObjectPool::Subject>{
             itemImageGroup, attrImageGroup, equipItemImageGroup, focusImage, levelNumber, nameText, statText,
             storeSellButton, storeBuyButton, storeSellMark, storeBuyMark, storeUnsetButton}) {
        HidePart(part);
    }
    HidePrice();

    const auto button = GetComponent<Button>();
    // Init runs at every Setting, so the flag keeps the cell to one subscription; a second one
    // would call onSelect twice for a click.
    if (button && !std::exchange(isAddedButtonListener, true))
        button->onClick.Subscribe(this, &UIInventoryItem::OnClick);
}

// An effect that is left active plays again whenever the cell is next shown.
void UIInventoryItem::OnDisable() {
    for (const auto fx : {fxUse, fxSell, fxBuy, fxStoreUnset}) HidePart(fx);
}

void UIInventoryItem::OnClick() {
    // The copy stays alive during the call, even if the callback calls Setting on this cell and so
    // replaces onSelect.
    if (const auto callback = onSelect) callback(this);
}

void UIInventoryItem::SetClickable(bool isClickable) {
    if (const auto button = GetComponent<Button>()) button->interactable = isClickable;
}

std::shared_ptr<UserDataItem> UIInventoryItem::ItemUserData() const {
    return RecordOf<UserDataItem>(itemData_);
}

std::shared_ptr<UserDataEquipItem> UIInventoryItem::EquipItemUserData() const {
    return RecordOf<UserDataEquipItem>(itemData_);
}

// Compares the pointers, not the contents: two stacks with the same id and count are different
// records. The second test refuses a match between two null records.
bool UIInventoryItem::IsEqual(const InventoryRecord& data) const {
    return data == itemData_ && (ItemUserData() || EquipItemUserData());
}

// Uses the jobs that DrawGear took from the row. The cast needs character ids and EnumDataClass to
// share their numbers.
bool UIInventoryItem::IsJob(int characterId) const {
    return std::ranges::count(EquipItemJobs, static_cast<EnumDataClass>(characterId)) > 0;
}

// Takes the count from the record again, so a redraw discards what AddCount has changed since the
// last one.
void UIInventoryItem::DataSerialize() {
    if (const auto stack = ItemUserData()) DrawStack(*stack);
    if (const auto piece = EquipItemUserData()) DrawEquipment(*piece);
}

void UIInventoryItem::DrawStack(const UserDataItem& stack) {
    createId_ = stack.createId;
    id_ = stack.id;
    date_ = stack.datetime;
    count_ = stack.count;
    tabCatagory = InventoryTabCategory::Consumable;

    frameImageGroup->SetImage(kStackFrame);
    ShowImage(itemImageGroup, id_);
    SetCount(count_);
    ShowText(nameText, TextHelper::Get(GameDataManager::GetData().gameDataItem[id_].name));
    ShowUsedImage(false);
}

void UIInventoryItem::DrawEquipment(const UserDataEquipItem& piece) {
    createId_ = piece.createId;
    id_ = piece.id;
    date_ = piece.datetime;
    count_ = 1;

    if (piece.attr != EnumDataBattleAttr::None) ShowImage(attrImageGroup, piece.attr);
    if (IsEquipmentId(id_)) {
        DrawGear(piece);
    } else {
        frameImageGroup->SetImage(kVornStoneFrame);
        tabCatagory = InventoryTabCategory::Rune;
    }
    ShowText(nameText, EquipmentName(id_));
    ShowImage(equipItemImageGroup, id_);
    // Init leaves the count alone, so a cell that showed a stack before would keep its number on a
    // piece of gear.
    HidePart(countNumber);
    ShowUsedImage(piece.isEquipped);
}

void UIInventoryItem::DrawGear(const UserDataEquipItem& piece) {
    const GameDataEqiupItem& row = GameDataManager::GetData().gameDataEqiupItem[id_];
    EquipItemJobs = row.job;
    // Kind 2, for example, lands in the Shield tab.
    tabCatagory = static_cast<InventoryTabCategory>(row.kind.value());

    frameImageGroup->SetImage(row.grade.value());
    ShowPart(levelNumber);
    levelNumber->SetValue(piece.level, /*withAnimate=*/false);
    // Leaves before the stat is looked up, so only a cell with this label needs the row to list a
    // stat.
    if (!statText) return;
    const auto attack = GameDataManager::GetEquipItemStatString(row.grade, row.upgradeId, piece.level, row.stat.at(0));
    ShowText(statText, FormatText("ATK {0}", attack));
}

int UIInventoryItem::CalcPrice(TradeKind tradeKind) const {
    const DataContainers& data = GameDataManager::GetData();
    // The record's type is tested first, because IsEquipmentId only separates gear from stones.
    const GameDataPrice& price = ItemUserData()       ? data.gameDataItem[id_].price
                                 : IsEquipmentId(id_) ? data.gameDataEqiupItem[id_].price
                                                      : data.gameDataVornStone[id_].price;
    switch (tradeKind) {
        case TradeKind::Buy: return price.buy;
        case TradeKind::Sell: return price.sell;
        case TradeKind::Donation: return price.donation;
    }
    return 0;
}

void UIInventoryItem::ShowPrice(TradeKind kind) {
    // The two price labels exclude each other, so a change of kind must not leave the old one up.
    HidePrice();
    if (kind == TradeKind::Donation) {
        ShowPart(donationTradePriceNumber);
        donationTradePriceNumber->SetValue(ToDiamonds(CalcPrice(kind)), /*withAnimate=*/false);
    } else {
        ShowPart(storeTradePriceNumber);
        storeTradePriceNumber->SetValue(CalcPrice(kind), /*withAnimate=*/false);
    }
}

void UIInventoryItem::HidePrice() {
    HidePart(storeTradePriceNumber);
    HidePart(donationTradePriceNumber);
}

// Leaves count_ alone, so a later AddCount goes on from the cell's own count and not from the
// number shown here.
void UIInventoryItem::SetCount(int count) {
    ShowPart(countNumber);
    countNumber->SetValue(count);
}

void UIInventoryItem::AddCount(int addValue) {
    if (!ItemUserData()) return;
    count_ += addValue;
    SetCount(count_);
}

void UIInventoryItem::ShowUsedImage(bool isShown) {
    if (!usedImage) return;
    // Stops a fade begun by ShowEquipMark, which would go on to hide a mark that has just been
    // shown again. Setting white then restores the opacity that the fade took.
    tween::Kill(usedImage);
    usedImage->color = Color::White();
    ShowPart(usedImage, isShown);
}

void UIInventoryItem::ShowEquipMark(bool isActive) {
    const auto piece = EquipItemUserData();
    if (!piece) return;
    // Written before the test for the image, so the record changes even in a cell that has no mark
    // to show.
    piece->isEquipped = isActive;
    if (!usedImage) return;

    if (isActive) {
        ShowUsedImage(true);
        if (IsActiveAndEnabled()) FXHelper::Play(fxUse);
    } else {
        tween::Fade(usedImage, 0, kUnequipFadeTime).OnComplete([this] { ShowUsedImage(false); });
    }
}

void UIInventoryItem::SoldoutMark() {
    ShowMark(storeBuyMark, "품절");
    SetClickable(false);
}

// A stack of 5 that gives up 3 shows 2 and stays open; giving up 2 more marks and locks it.
// AddCount ignores gear, so a piece is marked and locked at the first call, whatever the count.
// Nothing clamps the result, so the caller must not ask for more than Count.
void UIInventoryItem::GiveUp(TradeKind kind, int count) {
    const bool isBought = kind == TradeKind::Buy;
    FXHelper::Play(isBought ? fxBuy : fxSell);
    AddCount(-count);
    if (ItemUserData() && count_ > 0) return;

    ShowTradeMark(kind);
    SetClickable(false);
    HidePart(isBought ? storeBuyButton : storeSellButton);
}

// Unlocks the cell but gives no units back; that takes a separate AddCount.
void UIInventoryItem::StoreUnset(bool useFX) {
    SetClickable(true);
    HidePart(storeSellMark);
    HidePart(storeBuyMark);
    HidePart(storeSellButton);
    HidePart(storeBuyButton);
    if (useFX && IsActiveAndEnabled()) FXHelper::Play(fxStoreUnset);
}

void UIInventoryItem::ShowTradeMark(TradeKind kind) {
    switch (kind) {
        case TradeKind::Buy: return ShowMark(storeBuyMark, "구입");
        case TradeKind::Sell: return ShowMark(storeSellMark, "판매");
        case TradeKind::Donation: return ShowMark(storeSellMark, "기부");
    }
}

}  // namespace game
