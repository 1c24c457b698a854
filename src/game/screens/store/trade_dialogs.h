#pragma once

#include <string>

#include "game/screens/inventory/ui_inventory_item.h"
#include "game/ui/ui_popup.h"

namespace engine {
class AudioSource;
}

namespace game {

/// Chooses a number from 1 to `maxCount`, by buttons or by typing.
class UICountPad : public Component {
public:
    void Setting(int maxCount);
    void CBButtonUpDown(int value);
    /// To the most for a positive value, to 1 for a negative one.
    void CBButtonMaxUpDown(int value);
    /// Takes any text.
    void OnChangedField(const std::string& text);
    int count() const { return count_; }

    Ref<InputField> countInputField;
    FIELDS(countInputField)

    int maxCount = 1;
    std::function<void(int)> onChangedValue;

private:
    void SetCount(int count);

    int count_ = 1;
};

/// Describes a thing and its price before it goes into a trade buffer.
class UIPopupConfirmTradeItem : public UIPopupOf<UIPopupConfirmTradeItem> {
public:
    using UIPopup::Open;
    void Open(TradeKind kind, const InventoryRecord& itemData, int maxCount, std::function<void(int)> onTrade);
    void CBButtonTrade();

    Ref<Object> buyTitleImage;
    Ref<Object> sellTitleImage;
    Ref<Label> titleText;
    Ref<UIInventoryItem> item;
    Ref<Label> nameText;
    Ref<Label> informationText;
    Ref<UINumber> priceNumber;
    /// Takes the place of `priceNumber` for a donation.
    Ref<UINumberFloat> donationPriceNumber;
    Ref<Label> optionTitleText;
    Ref<Label> optionText;
    Ref<UICountPad> countPad;
    Ref<Button> tradeButton;
    Ref<Button> cancelButton;
    Ref<Button> closeButton;
    Ref<Label> tradeButtonText;
    Ref<Label> closeButtonText;
    FIELDS(buyTitleImage, sellTitleImage, titleText, item, nameText, informationText, priceNumber, donationPriceNumber,
           optionTitleText, optionText, countPad, tradeButton, cancelButton, closeButton, tradeButtonText,
           closeButtonText)

    std::function<void(int)> onTrade;

private:
    void ShowKind(TradeKind kind);
    void DataSerialize(int maxCount, int price);
    void DescribeEquipment(const UserDataEquipItem& piece);
    void ShowPrice(int price, bool withAnimate);
};

/// Asks how many of a stack are meant.
class UIPopupSelectTradeCount : public UIPopupOf<UIPopupSelectTradeCount> {
public:
    using UIPopup::Open;
    void Open(std::string title, std::string buttonName, int itemId, int maxCount, std::function<void(int)> onSelected);
    void CBButtonOK();

    Ref<Label> titleText;
    Ref<UIInventoryItem> inventoryItem;
    Ref<UICountPad> countPad;
    Ref<Button> okButton;
    FIELDS(titleText, inventoryItem, countPad, okButton)

    std::function<void(int)> onSelected;
};

/// A panel that pops up and counts to a trade's balance.
class UIStoreTradeComplete : public Component {
public:
    void Open(int price);
    void CBButtonClose() { GetObject()->SetActive(false); }

    Ref<Transform> frame;
    Ref<AudioSource> audioTradeComplete;
    Ref<UINumber> tradePriceNumber;
    Color colorPricePlus;
    Color colorPriceMinus;
    FIELDS(frame, audioTradeComplete, tradePriceNumber, colorPricePlus, colorPriceMinus)
};

}  // namespace game
