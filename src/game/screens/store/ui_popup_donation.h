#pragma once

#include "game/screens/store/ui_trade_popup.h"

namespace game {

/// Gives things of the run away for diamonds, which outlast it.
class UIPopupDonation : public UITradePopup {
public:
    static Ref<UIPopupDonation> Popup() { return Find("PopupDonation", kPopupCategory).As<UIPopupDonation>(); }

    Ref<UIPopup> Open() override;
    void Open(std::function<void()> onClosed);
    void CBButtonTrade();
    /// Takes the buffer out of the run, for that many hundredths of a diamond; or, while the server's word is
    /// unheard, for the diamonds that will follow it.
    void Completed(int getDiamondCount, bool isPending = false);

    Ref<UINumberFloat> tradePriceNumber;
    FIELDS(tradePriceNumber)

private:
    TradeKind KindOf(Ref<UIInventoryItem>) const override { return TradeKind::Donation; }
    void ShowTradePrice(int price, bool withAnimate) override;
    void SendDonation();
    Routine AwaitWordRoutine(std::string actId, std::function<void()> backInPlay);
};

}  // namespace game
