#include "game/screens/store/ui_popup_donation.h"

#include "engine/ui/label.h"
#include "game/core/text_helper.h"
#include "game/player/user_data_manager.h"
#include "game/screens/inventory/ui_inventory.h"
#include "game/screens/widgets/currency_numbers.h"
#include "game/server/rest_api.h"
#include "game/ui/ui_number.h"
#include "game/ui/ui_popup_alert_box.h"

namespace game {
namespace {

RTDonationReqeust RequestFor(const std::vector<TradeEntry>& buffer) {
    RTDonationReqeust request;
    for (const TradeEntry& entry : buffer) {
        auto& ids = entry.cell->EquipItemUserData() ? request.equipItems : request.items;
        ids.insert(ids.end(), entry.cell->Count(), entry.cell->ID());
    }
    return request;
}

}  // namespace

REGISTER_TYPE(UIPopupDonation, UITradePopup, CBButtonTrade)

Ref<UIPopup> UIPopupDonation::Open() {
    Open({});
    return this;
}

void UIPopupDonation::Open(std::function<void()> onClosed) {
    if (IsOpen()) return;
    UIPopup::Open();
    this->onClosed = std::move(onClosed);
    myInventory->OpenWithDonation(GridHandler());
    UpdateTradePrice(/*isUpdate=*/false);
}

void UIPopupDonation::ShowTradePrice(int price, bool withAnimate) {
    tradePriceNumber->fotmat = "+{0:0.00}";
    tradePriceNumber->SetValue(ToDiamonds(price), withAnimate);
    tradePriceNumber->valueTextMesh->color = colorPricePlus;
}

void UIPopupDonation::CBButtonTrade() {
    if (!IsOpen()) return;
    const auto onAnswer = [this](Ref<UIPopupAlertBox> box, UIPopupAlertBox::Result answer) {
        const bool isYes = answer == UIPopupAlertBox::Result::Yes;
        if (isYes && RestAPI::Instance().IsConnected) return SendDonation();
        box->Close();
        if (isYes) Completed(CalcTradePrice());
    };
    UIPopupAlertBox::Popup()->OpenYesNo(
        TextHelper::Get("기부확인", ToDiamonds(CalcTradePrice()), TextHelper::Get("획득")), TextHelper::Get("기부"),
        TextHelper::Get("아니오"), Owned(this, onAnswer));
}

void UIPopupDonation::SendDonation() {
    // The box stays up without buttons, so nothing can touch the buffer until the server has answered.
    const auto box = UIPopupAlertBox::Popup();
    UINavigation::Get().DisableBack();
    box->MessageMode(TextHelper::Get("기부중"));

    const auto onResult = [this, box](RTErrorCode, const std::optional<RTDonationResult>& result) {
        if (!result) return box->PopupMode(TextHelper::Get("기부오류"), TextHelper::Get("확인"));
        UINavigation::Get().EnableBackByForce();
        box->Close();
        Completed(result->getDiamondCount);
    };
    RestAPI::Instance().Donation(RequestFor(Buffer()), Owned(this, onResult));
}

void UIPopupDonation::Completed(int getDiamondCount) {
    for (const TradeEntry& entry : Buffer()) HandOver(entry);
    UserDataManager& user = UserDataManager::Instance();
    user.SetDiamond(user.Diamond() + getDiamondCount);
    if (!RestAPI::Instance().IsConnected) user.Player->offlineHistory.diamondHistory += getDiamondCount;
    // The server's diamonds outlast a kill, so the gifts must stay given.
    user.SaveLocalData();
    FinishTrade();
}

}  // namespace game
