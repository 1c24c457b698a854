/*
 * Sells chest boxes as rows in a list. Stock builds the rows once and refreshes them on later
 * calls; Setting ties a row to a box and a callback, and Reflash shows either the owned count or
 * the price. A click is checked against the balance, then confirmed, and AskForDeal is given one
 * route through the server and one offline. Both routes update the player's data first, then the
 * row, then call onBuy_.
 */
#include "game/screens/chest_boxes/ui_chest_box_buy_item.h"

#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "game/core/object_pool.h"
#include "game/core/text_helper.h"
#include "game/gamedata/game_data_manager.h"
#include "game/player/user_data_manager.h"
#include "game/screens/waiting_message.h"
#include "game/server/reply_reader.h"
#include "game/server/rest_api.h"
#include "game/ui/ui_image_group.h"
#include "game/ui/ui_number.h"
#include "game/ui/ui_popup_alert_box.h"

namespace game {
namespace {

const GameDataChestBox& BoxRow(int id) {
    return GameDataManager::GetData().gameDataChestBox[id];
}

}  // namespace

REGISTER_TYPE(UIChestBoxBuyItem, Component, CBButtonBuy)

void UIChestBoxBuyItem::Stock(Ref<Transform> parent, Ref<UIChestBoxBuyItem> rowTemplate, const OnBuy& onBuy) {
    if (parent->ChildCount() == 0) {
        for (const GameDataChestBox& box : GameDataManager::GetData().gameDataChestBox) {
            if (box.buyPoint) Spawn(rowTemplate, parent)->Setting(box.id, onBuy);
        }
    }
    // New and old rows alike are refreshed, since owned counts may have changed since the rows
    // were built.
    for (const auto row : parent->GetObject()->GetComponentsInChildren<UIChestBoxBuyItem>()) row->Reflash();
}

Ref<UIChestBoxBuyItem> UIChestBoxBuyItem::Setting(int id, OnBuy onBuy) {
    boxId = id;
    onBuy_ = std::move(onBuy);
    const GameDataChestBox& box = BoxRow(id);
    nameText->SetText(TextHelper::Get(box.name));
    imageGroup->SetImage(id);
    const int findCount = GameDataManager::GetData().gameDataDrop[box.dropId].getSize;
    informationText->SetText(TextHelper::Get(box.information, findCount));
    // Both purchase routes call onBuy_ unchecked, and an empty std::function throws, so a row
    // without a callback must not be clickable.
    GetComponent<Button>()->interactable = static_cast<bool>(onBuy_);
    Reflash();
    return this;
}

void UIChestBoxBuyItem::Reflash() {
    const int owned = UserDataManager::Instance().GetHasChestBoxCount(boxId);
    hasCountText->GetObject()->SetActive(owned > 0);
    hasCountText->SetText(TextHelper::Get("보유중인상자개수", owned));
    priceNumber->GetObject()->SetActive(owned <= 0);
    priceNumber->SetValue(BoxRow(boxId).buyPoint, /*withAnimate=*/false);
}

void UIChestBoxBuyItem::CBButtonBuy() {
    const GameDataChestBox& box = BoxRow(boxId);
    const int owned = UserDataManager::Instance().GetHasChestBoxCount(boxId);
    // An owned box pays for the purchase, so the balance matters only with none left: with 1 owned
    // and 0 diamonds the deal is still offered.
    if (owned <= 0 && UserDataManager::Instance().MainDiamond() < box.buyPoint) {
        return Notify(TextHelper::Get("보석부족안내"));
    }

    const std::string payment =
        owned > 0 ? TextHelper::Get("보유중인상자개수", owned) : TextHelper::Get("상자보석가격", box.buyPoint);
    AskForDeal(TextHelper::Get("보물상자구입확인", TextHelper::Get(box.name), payment), "구입", "구입중",
               Owned(this, &UIChestBoxBuyItem::BuyFromServer), Owned(this, &UIChestBoxBuyItem::BuyOffline));
}

void UIChestBoxBuyItem::BuyFromServer() {
    const auto onWord = [this](RTErrorCode code, const std::optional<std::string>& json) {
        // Unheard, the purchase is neither shown nor taken for refused: the next start settles it.
        if (code == RTErrorCode::ServerError) return Notify(TextHelper::Get("서버응답대기"));
        if (code == RTErrorCode::DeviceRefused) return Notify(UserDataManager::RefusedSaveText());
        // An error code and a reply that can't be read both end as no result, and nothing local
        // has changed by then.
        const auto result = code == RTErrorCode::None ? ReadResult<RTBuyChestBoxResult>(json) : std::nullopt;
        if (!result) return Notify(TextHelper::Get("보물상자구입실패"));
        EndWaiting();
        UserDataManager& user = UserDataManager::Instance();
        user.SetDiamond(result->diamondPoint);
        user.UpdateHasChestBox(result->hasChestBoxes, /*isCallUpdate=*/true);
        user.UpdateBuyChestBox(result->buyChestBoxes);
        Reflash();
        // Must come after the lists are updated: UIPopupBuyChestBox::OnBought finds the slot from
        // the length of the bought list.
        onBuy_(boxId);
    };
    UserDataManager::Instance().Act(routes::kBuyChestBox, WriteJson(ToValue(RTBuyChestBoxRequest{boxId})),
                                    Owned(this, onWord));
}

void UIChestBoxBuyItem::BuyOffline() {
    UserDataManager& user = UserDataManager::Instance();
    UserDataOfflineHistory& history = user.Player->offlineHistory;
    if (user.GetHasChestBoxCount(boxId) > 0) {
        user.RemoveHasChestBox(boxId, /*isCallUpdate=*/true);
        history.removeChestBoxHistory.push_back(boxId);
    } else {
        // buyPoint counts whole diamonds, while Diamond() and the history count points. If a
        // diamond were 100 points, a price of 30 would take 3000 from both.
        const int price = BoxRow(boxId).buyPoint * UserDataManager::kPointsPerDiamond;
        user.SetDiamond(user.Diamond() - price);
        history.diamondHistory -= price;
    }
    user.AddBuyChestBox(boxId);
    history.addBuyChestBoxHistory.push_back(boxId);
    Reflash();
    onBuy_(boxId);
}

}  // namespace game
