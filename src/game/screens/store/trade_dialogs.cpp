/*
 * Holds the dialogs around a trade: the count pad, the confirmation of a trade, the choice of a
 * count and the box that shows the resulting price. Both popups set up the pad on opening and,
 * when confirmed, close and pass its count to the callback they were given. In the confirmation
 * the pad also reports each change, which redraws the total price. Nothing here moves items or
 * money itself; that is left to the callbacks.
 */
#include "game/screens/store/trade_dialogs.h"

#include <algorithm>
#include <charconv>

#include "engine/audio/audio_source.h"
#include "engine/ui/button.h"
#include "engine/ui/input_field.h"
#include "engine/ui/label.h"
#include "game/core/text_helper.h"
#include "game/gamedata/game_data_manager.h"
#include "game/screens/widgets/currency_numbers.h"
#include "game/screens/widgets/widget_parts.h"
#include "game/ui/ui_number.h"

namespace game {
namespace {

constexpr float kPopTime = 0.3f;

/// 0 for what is not a number, and the largest `int` for one that is larger still.
int ReadCount(std::string text) {
    // The pad writes its count with group separators, so its own text must read back: "1,234"
    // becomes 1234.
    std::erase_if(text, [](char letter) { return letter == ',' || letter == ' '; });
    // A minus sign is no digit either, so "-5" gives 0, which the pad raises to 1.
    if (text.find_first_not_of("0123456789") != std::string::npos) return 0;
    int count = 0;
    const auto outcome = std::from_chars(text.data(), text.data() + text.size(), count);
    // On overflow from_chars leaves the count at 0, so that case is told apart by its error. Empty
    // text also fails, but keeps the 0.
    return outcome.ec == std::errc::result_out_of_range ? std::numeric_limits<int>::max() : count;
}

std::string JobTags(const std::vector<EnumDataClass>& jobs) {
    std::string tags;
    for (const EnumDataClass job : jobs)
        tags += FormatText("#{0} ", GameDataManager::GetCharacterName(static_cast<int>(job)));
    return tags;
}

}  // namespace

REGISTER_TYPE(UICountPad, Component, CBButtonUpDown, CBButtonMaxUpDown, OnChangedField)
REGISTER_TYPE(UIPopupConfirmTradeItem, UIPopup, CBButtonTrade)
REGISTER_TYPE(UIPopupSelectTradeCount, UIPopup, CBButtonOK)
REGISTER_TYPE(UIStoreTradeComplete, Component, CBButtonClose)

void UICountPad::Setting(int maxCount) {
    // At least 1, because clamping to a range whose top lies below its bottom is undefined.
    this->maxCount = std::max(maxCount, 1);
    SetCount(1);
}

void UICountPad::CBButtonUpDown(int value) {
    SetCount(count_ + value);
}

void UICountPad::CBButtonMaxUpDown(int value) {
    // The sign picks the end of the range: positive jumps to the maximum, negative to 1, and 0
    // keeps the count.
    SetCount(value > 0 ? maxCount : value < 0 ? 1 : count_);
}

void UICountPad::OnChangedField(const std::string& text) {
    SetCount(ReadCount(text));
}

// Buttons, typing and setup all end here, which keeps the count within 1 and the maximum. With a
// maximum of 20, typing 50 gives 20. The text is rewritten and the listener called even when the
// count stays the same.
void UICountPad::SetCount(int count) {
    count_ = std::clamp(count, 1, maxCount);
    countInputField->SetText(FormatText("{0:n0}", count_));
    if (onChangedValue) onChangedValue(count_);
}

void UIPopupConfirmTradeItem::Open(TradeKind kind, const InventoryRecord& itemData, int maxCount,
                                   std::function<void(int)> onTrade) {
    this->onTrade = std::move(onTrade);
    UIPopup::Open();
    ShowKind(kind);
    item->Setting(itemData);
    // The price is asked of the item box, so the box must have its record first.
    DataSerialize(maxCount, item->CalcPrice(kind));
}

void UIPopupConfirmTradeItem::ShowKind(TradeKind kind) {
    const bool isSale = kind == TradeKind::Sell;
    const bool isDonation = kind == TradeKind::Donation;
    ShowPart(sellTitleImage, isSale);
    // A donation shares the title picture of a purchase but has its own title text and price
    // number.
    ShowPart(buyTitleImage, !isSale);
    ShowPart(priceNumber, !isDonation);
    ShowPart(donationPriceNumber, isDonation);

    const std::string title = TextHelper::Get(isSale ? "판매" : isDonation ? "네비메뉴-기부" : "구입");
    titleText->SetText(title);
    tradeButtonText->SetText(title);
    closeButtonText->SetText(TextHelper::Get(isDonation ? "장착장비기부안됨" : "장착장비판매안됨"));
}

void UIPopupConfirmTradeItem::DataSerialize(int maxCount, int price) {
    const auto piece = item->EquipItemUserData();
    const bool isEquipped = piece && piece->isEquipped;
    // Equipment is traded as one piece, so the pad is hidden for it. A piece that is being worn
    // cannot be traded: the trade and cancel buttons give way to a lone close button.
    ShowPart(countPad, !piece);
    ShowPart(optionTitleText, piece != nullptr);
    ShowPart(optionText, piece != nullptr);
    ShowPart(tradeButton, !isEquipped);
    ShowPart(cancelButton, !isEquipped);
    ShowPart(closeButton, isEquipped);

    if (piece) {
        DescribeEquipment(*piece);
    } else {
        nameText->SetText(TextHelper::Get(GameDataManager::GetData().gameDataItem[item->ID()].name));
        informationText->SetText("");
    }
    // Replaced before the pad is set up, since the setup already reports a count and must not
    // reach the listener of an earlier item. At a price of 30, a count of 4 shows 120.
    countPad->onChangedValue =
        Owned(this, [this, price](int count) { ShowPrice(count * price, /*withAnimate=*/true); });
    // Also needed for equipment: it resets the hidden pad to 1, the count that the trade button
    // passes on.
    countPad->Setting(maxCount);
    // Sets the price of one piece without animation, after the pad's first report asked for an
    // animated one.
    ShowPrice(price, /*withAnimate=*/false);
}

void UIPopupConfirmTradeItem::DescribeEquipment(const UserDataEquipItem& piece) {
    nameText->SetText(EquipmentName(piece.id));
    // Ids outside the equipment range are described by the Vorn stone texts.
    if (!IsEquipmentId(piece.id)) {
        informationText->SetText(GameDataManager::GetVornStoneInformation(piece.id));
        optionText->SetText(GameDataManager::GetVornStoneOption(piece.id));
        return;
    }
    GameDataManager::GetEquipItemInformation(piece, [this](const auto& stats, const auto& option, const auto& tags) {
        informationText->SetText(FormatText("{0}\n{1}{2}", stats, JobTags(item->EquipItemJobs), tags));
        optionText->SetText(option.empty() ? TextHelper::Get("보른스톤-옵션없음") : option);
    });
}

void UIPopupConfirmTradeItem::ShowPrice(int price, bool withAnimate) {
    // Both numbers are kept up to date; the kind of trade decides which one is visible.
    priceNumber->SetValue(price, withAnimate);
    donationPriceNumber->SetValue(ToDiamonds(price), withAnimate);
}

void UIPopupConfirmTradeItem::CBButtonTrade() {
    // A further press after closing does nothing, so one opening leads to one trade at most.
    if (!IsOpen()) return;
    Close();
    onTrade(countPad->count());
}

void UIPopupSelectTradeCount::Open(std::string title, std::string buttonName, int itemId, int maxCount,
                                   std::function<void(int)> onSelected) {
    this->onSelected = std::move(onSelected);
    UIPopup::Open();
    titleText->SetText(std::move(title));
    okButton->GetComponentInChildren<Label>()->SetText(std::move(buttonName));
    // A record made up for display, with a count of 1; it is not taken from the player's items.
    inventoryItem->Setting(std::make_shared<UserDataItem>(/*createId=*/0, itemId, /*count=*/1));
    countPad->Setting(maxCount);
}

void UIPopupSelectTradeCount::CBButtonOK() {
    if (!IsOpen()) return;
    Close();
    onSelected(countPad->count());
}

void UIStoreTradeComplete::Open(int price) {
    GetObject()->SetActive(true);
    // An earlier gain may have left the format with a plus sign.
    tradePriceNumber->fotmat = "{0:n0}";
    tradePriceNumber->SetValue(0, /*withAnimate=*/false);
    tradePriceNumber->valueTextMesh->color = price < 0 ? colorPriceMinus : colorPricePlus;

    // A scale still running from an earlier opening would work against the new one.
    tween::Kill(frame);
    frame->SetLocalScale(0);
    tween::Scale(frame, 1, kPopTime).SetEase(Ease::OutBack).OnComplete(Owned(this, [this, price] {
        // A gain of 150 counts up to "+150". A loss brings its own minus sign, and 0 stays bare.
        if (price > 0) tradePriceNumber->fotmat = "+{0:n0}";
        tradePriceNumber->SetValue(price);
        audioTradeComplete->Play();
    }));
}

}  // namespace game
