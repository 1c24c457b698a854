#include "game/screens/store/ui_popup_donation.h"

#include "engine/ui/label.h"
#include "game/core/text_helper.h"
#include "game/player/user_data_manager.h"
#include "game/screens/inventory/ui_inventory.h"
#include "game/screens/waiting_message.h"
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
    AskForDeal(TextHelper::Get("기부확인", ToDiamonds(CalcTradePrice()), TextHelper::Get("획득")), "기부", "기부중",
               Owned(this, &UIPopupDonation::SendDonation), Owned(this, [this] { Completed(CalcTradePrice()); }));
}

// Behind the waiting message nothing can touch the buffer until the server has answered.
void UIPopupDonation::SendDonation() {
    const auto onResult = [this](RTErrorCode, const std::optional<RTDonationResult>& result) {
        if (!result) return Notify(TextHelper::Get("기부오류"));
        EndWaiting();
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
