#include "game/screens/store/ui_popup_donation.h"

#include "engine/ui/label.h"
#include "game/core/text_helper.h"
#include "game/player/user_data_manager.h"
#include "game/screens/inventory/ui_inventory.h"
#include "game/screens/waiting_message.h"
#include "game/screens/widgets/currency_numbers.h"
#include "game/server/reply_reader.h"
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

// The server's diamonds outlast a kill, so the gifts are given on the disk, with the act that asks for their diamonds,
// before the server is asked: a restart can never offer them again. Should the game end before the word, the next
// start sends the act again under its id, and the server pays it once. Behind the waiting message nothing can touch
// the buffer until the server has answered.
void UIPopupDonation::SendDonation() {
    UserDataManager& user = UserDataManager::Instance();
    UserDataAct given;
    for (const TradeEntry& entry : Buffer()) {
        if (const auto piece = entry.cell->EquipItemUserData()) {
            given.givenEquipItems.push_back(*piece);
        } else {
            given.givenItems.emplace_back(entry.cell->ID(), entry.cell->Count());
        }
    }
    const std::string actId = user.NewAct(routes::kDonation, WriteJson(ToValue(RequestFor(Buffer()))), given);
    // Until the word the run is the one given, so that whatever saves meanwhile (a pause, the quit that a fatal reply
    // brings) writes the gifts given together with the act.
    const auto givenRun = GivenRun(Buffer());
    const auto inPlay = std::exchange(user.Dungeon, givenRun);
    const auto backInPlay = [inPlay, givenRun] {
        UserDataManager& user = UserDataManager::Instance();
        if (user.Dungeon == givenRun) user.Dungeon = inPlay;
    };
    if (!user.SaveLocalData()) {
        backInPlay();
        user.DropAct(actId);
        return user.TellOfRefusedSave();
    }
    StartRoutine(AwaitWordRoutine(actId, backInPlay));
}

Routine UIPopupDonation::AwaitWordRoutine(std::string actId, std::function<void()> backInPlay) {
    UserDataManager& user = UserDataManager::Instance();
    const auto [code, json] = co_await user.SendActRoutine(actId);
    backInPlay();
    // Unheard, the gifts stay given and the act stays on the disk: the diamonds follow when the server is heard.
    if (code == RTErrorCode::ServerError) co_return Completed(0, /*isPending=*/true);
    if (const auto result = code == RTErrorCode::None ? ReadResult<RTDonationResult>(json) : std::nullopt) {
        EndWaiting();
        co_return Completed(result->getDiamondCount);
    }
    // Refused, the bag goes back on the disk as it is in play, and the act leaves it. Should the disk refuse, it
    // keeps the gifts given with the act, which the next start sends again.
    if (!user.SaveLocalData()) co_return user.TellOfRefusedSave();
    Notify(TextHelper::Get("기부오류"));
}

void UIPopupDonation::Completed(int getDiamondCount, bool isPending) {
    for (const TradeEntry& entry : Buffer()) HandOver(entry);
    UserDataManager& user = UserDataManager::Instance();
    user.SetDiamond(user.Diamond() + getDiamondCount);
    if (isPending) Notify(TextHelper::Get("기부대기"));
    if (!RestAPI::Instance().IsConnected) user.Player->offlineHistory.diamondHistory += getDiamondCount;
    // Refused offline, the gift and its diamonds are kept together by the next save that the disk takes; refused
    // online, the disk has had the gift since before the server was asked.
    if (!user.SaveLocalData()) user.TellOfRefusedSave();
    FinishTrade();
}

}  // namespace game
