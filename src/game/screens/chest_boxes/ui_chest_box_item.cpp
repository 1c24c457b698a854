/*
 * Runs one slot: it shows a box or an empty frame, passes a click on the empty slot to onAdd_, and
 * gives a box back on request. After confirmation the removal goes through the server or offline,
 * and both ways end in ShowRemoved when they succeed. That plays the effect and calls onRemove_
 * once the animation is done, so that the owner refills the slots; the slot doesn't empty itself.
 */
#include "game/screens/chest_boxes/ui_chest_box_item.h"

#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "game/core/fx_helper.h"
#include "game/core/text_helper.h"
#include "game/gamedata/game_data_manager.h"
#include "game/player/user_data_manager.h"
#include "game/screens/waiting_message.h"
#include "game/server/reply_reader.h"
#include "game/server/rest_api.h"
#include "game/ui/ui_popup_alert_box.h"

namespace game {

REGISTER_TYPE(UIChestBoxItem, Component, CBButtonClick, CBButtonRemove)

void UIChestBoxItem::Setting(int id, std::function<void()> onAdd, std::function<void(int)> onRemove) {
    onAdd_ = std::move(onAdd);
    onRemove_ = std::move(onRemove);
    // Enabled here because the call below may return early. If two slots hold box 3, giving back
    // the first leaves one 3, so this slot gets the id it already shows, yet its button was locked
    // by ShowRemoved.
    removeButton->interactable = true;
    Setting(id, /*showGetFx=*/false);
}

void UIChestBoxItem::Setting(int id, bool showGetFx) {
    const bool isFilled = id > 0;
    // An unchanged box keeps its look and doesn't repeat the effect. Box 0 goes on regardless, so
    // a new slot, whose boxId is already 0, still gets its empty frame.
    if (isFilled && id == boxId) return;
    boxId = id;
    itemFrame->SetActive(isFilled);
    emptyFrame->SetActive(!isFilled);
    button->interactable = !isFilled;
    if (!isFilled) return;

    for (const ItemData& item : itemList) item.itemObject->SetActive(item.boxId == id);
    nameText->SetText(TextHelper::Get(GameDataManager::GetData().gameDataChestBox[id].name));
    if (showGetFx) FXHelper::Play(fxGet);
}

void UIChestBoxItem::CBButtonClick() {
    if (onAdd_) onAdd_();
}

void UIChestBoxItem::CBButtonRemove() {
    if (boxId <= 0) return;
    const GameDataChestBox& box = GameDataManager::GetData().gameDataChestBox[boxId];
    // The id is taken now, because a neighbour that was just emptied may yet move the boxes along.
    const int id = boxId;
    AskForDeal(TextHelper::Get("보물상자환불확인", TextHelper::Get(box.name), box.buyPoint.value_or(0)), "환불",
               "환불중", Owned(this, [this, id] { RemoveOnServer(id); }),
               Owned(this, [this, id] { RemoveOffline(id); }));
}

void UIChestBoxItem::RemoveOnServer(int id) {
    const auto onWord = [this, id](RTErrorCode code, const std::optional<std::string>& json) {
        if (code == RTErrorCode::ServerError) return Notify(TextHelper::Get("서버응답대기"));
        if (code == RTErrorCode::DeviceRefused) return Notify(UserDataManager::RefusedSaveText());
        const auto result = code == RTErrorCode::None ? ReadResult<RTBuyChestBoxCancelResult>(json) : std::nullopt;
        if (!result) return Notify(TextHelper::Get("보물상자환불실패"));
        EndWaiting();
        UserDataManager::Instance().UpdateHasChestBox(result->hasChestBoxes, /*isCallUpdate=*/true);
        UserDataManager::Instance().UpdateBuyChestBox(result->buyChestBoxes);
        ShowRemoved(id);
    };
    UserDataManager::Instance().Act(routes::kCancelChestBox, WriteJson(ToValue(RTBuyChestBoxCancelRequest{id})),
                                    Owned(this, onWord));
}

void UIChestBoxItem::RemoveOffline(int id) {
    UserDataManager& user = UserDataManager::Instance();
    user.AddHasChestBox(id, /*isCallUpdate=*/true);
    user.RemoveBuyChestBox(id);
    // Both halves are recorded: the box joins the owned ones and leaves the bought ones.
    user.Player->offlineHistory.addChestBoxHistory.push_back(id);
    user.Player->offlineHistory.removeBuyChestBoxHistory.push_back(id);
    ShowRemoved(id);
}

void UIChestBoxItem::ShowRemoved(int id) {
    // The slot shows its box for a moment longer, and must not give it back twice.
    removeButton->interactable = false;
    FXHelper::Play(fxRemove);
    // Unscaled time lets this finish in a paused game; the callback is copied, so the tween
    // doesn't read the member later.
    tween::PunchScale(itemFrame->GetTransform(), Vec3::One() * 0.1f, 0.15f)
        .SetUnscaled()
        .OnComplete([onRemove = onRemove_, id] { onRemove(id); });
}

}  // namespace game
