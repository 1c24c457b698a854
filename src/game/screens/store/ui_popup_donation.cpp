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

/// The run as it will be once the buffer is handed over. The run in play is left as it is.
std::shared_ptr<UserDataDungeon> GivenRun(const std::vector<TradeEntry>& buffer) {
    auto given = std::make_shared<UserDataDungeon>(UserDataManager::Instance().Run());
    for (auto& stack : given->items) stack = std::make_shared<UserDataItem>(*stack);
    for (const TradeEntry& entry : buffer) {
        if (entry.cell->EquipItemUserData()) {
            given->RemoveEquipItem(entry.cell->CreateId());
        } else {
            given->AddItem(entry.cell->ID(), -entry.cell->Count());
        }
    }
    return given;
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

// The server's diamonds outlast a kill, so the gifts are given on the disk before it is asked: a restart can never
// offer them again. Should the game end before the answer, the next start settles the claim by the server's balance.
// Behind the waiting message nothing can touch the buffer until the server has answered.
void UIPopupDonation::SendDonation() {
    UserDataManager& user = UserDataManager::Instance();
    user.Player->openClaim = {.amount = CalcTradePrice(), .balanceBefore = user.Diamond()};
    // Until the answer the run is the one given, so that whatever saves meanwhile (a pause, the quit that a fatal reply
    // brings) writes the gifts given together with the claim.
    const auto given = GivenRun(Buffer());
    const auto inPlay = std::exchange(user.Dungeon, given);
    const auto backInPlay = [inPlay, given] {
        UserDataManager& user = UserDataManager::Instance();
        if (user.Dungeon == given) user.Dungeon = inPlay;
        user.Player->openClaim = {};
    };
    if (!user.SaveLocalData()) {
        backInPlay();
        return user.TellOfRefusedSave();
    }
    const auto onResult = [this, backInPlay](RTErrorCode, const std::optional<RTDonationResult>& result) {
        backInPlay();
        if (result) {
            EndWaiting();
            return Completed(result->getDiamondCount);
        }
        // The bag goes back on the disk as it is in play. Refused, the disk keeps the gifts given and the claim open,
        // and the next start pays them by the price list.
        UserDataManager& user = UserDataManager::Instance();
        if (!user.SaveLocalData()) return user.TellOfRefusedSave();
        Notify(TextHelper::Get("기부오류"));
    };
    RestAPI::Instance().Donation(RequestFor(Buffer()), Owned(this, onResult));
}

void UIPopupDonation::Completed(int getDiamondCount) {
    for (const TradeEntry& entry : Buffer()) HandOver(entry);
    UserDataManager& user = UserDataManager::Instance();
    user.SetDiamond(user.Diamond() + getDiamondCount);
    if (!RestAPI::Instance().IsConnected) user.Player->offlineHistory.diamondHistory += getDiamondCount;
    // Refused offline, the gift and its diamonds are kept together by the next save that the disk takes; refused
    // online, the disk has had the gift since before the server was asked.
    if (!user.SaveLocalData()) user.TellOfRefusedSave();
    FinishTrade();
}

}  // namespace game
