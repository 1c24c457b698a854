/*
 * Stacks notices that slide in from the right, one at a time. ShowAlram fills a pooled box, and
 * ShowAlramNext shows it at once or, while isShowing is set, puts it in reservedBoxes.
 * AddAndShowBox places it at the front of boxes, has Sort move the stack, and starts a timer that
 * ends by taking the next one from the queue. A shown box leaves through Hide, whose slide ends in
 * OnRemoveBox, where it returns to the pool. The slides and the timer run on unscaled time.
 */
#include "game/dungeon/panels/ui_situation_alram_panel.h"

#include <algorithm>

#include "engine/audio/audio_source.h"
#include "engine/scene/input.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_tweens.h"
#include "game/core/fx_helper.h"
#include "game/core/object_pool.h"
#include "game/dungeon/panels/panel_helpers.h"
#include "game/dungeon/shorthands.h"

namespace game {
namespace {

constexpr float kOffScreenX = 600;
constexpr float kSlideTime = 0.15f;
constexpr int kMaxShownBoxes = 3;

}  // namespace

REGISTER_TYPE(UINoticeBox, Component, CBButtonClick, CBButtonClose)
REGISTER_TYPE(UISituationAlramPanel, Component)

Ref<UINoticeBox> UINoticeBox::Setting(OnRemoved onRemoved, int alramId, const FormatArguments& args) {
    const GameDataSituationAlram& row = GameDataManager::GetData().gameDataSituationAlram[alramId];
    // A row without a linked page counts as page 0 and becomes a Situation. One with a positive
    // page id becomes a Question, which opens that page when clicked.
    const int helpPageId = row.linkedPopupId.value_or(0);
    return Setting(helpPageId > 0 ? AlramKind::Question : AlramKind::Situation, "#" + TextHelper::Get(row.title),
                   TextHelper::Get(row.message, args), helpPageId, std::move(onRemoved));
}

Ref<UINoticeBox> UINoticeBox::Setting(AlramKind kind, std::string title, std::string message, int helpPageId,
                                      OnRemoved onRemoved) {
    titleText->SetText(std::move(title));
    informationText->SetText(std::move(message));
    linkedPopupId = helpPageId;
    onRemoved_ = std::move(onRemoved);
    SetKindData(kind);
    return this;
}

bool UINoticeBox::SaysSameAs(const UINoticeBox& other) const {
    return titleText->Text() == other.titleText->Text() && informationText->Text() == other.informationText->Text();
}

void UINoticeBox::SetKindData(AlramKind kind) {
    // Goes through all the kinds rather than stopping at the match, because a pooled box may still
    // show the icon of its last use.
    for (const KindData& data : kindDatas) {
        SetShown(data.icon, data.kind == kind);
        if (data.kind != kind) continue;
        data.icon->color = titleText->color = data.color;
        sound_ = data.audio;
    }
}

void UINoticeBox::Show() {
    // A pooled box still has this set from its last Hide. Left so, Sort would pass over it and
    // Hide would return at once.
    isHiding_ = false;
    GetObject()->SetActive(true);
    SetInteractable(true);
    RectOf(GetObject())->SetAnchoredPosition({kOffScreenX, 0});
    // Only now, because a box that waits its turn is inactive, and so silent.
    FXHelper::PlaySound(sound_);
}

void UINoticeBox::Show(OnRemoved onRemoved, int alramId, const FormatArguments& args) {
    Setting(std::move(onRemoved), alramId, args)->Show();
}

void UINoticeBox::Hide(bool isAutomatic) {
    // The exchange hands back the earlier value, so a second call during the slide does nothing
    // and the box is removed only once.
    if (std::exchange(isHiding_, true)) return;
    SetInteractable(false);
    // Ends a slide that Sort may have started, which would otherwise pull the box back towards its
    // place.
    tween::Kill(GetTransform());
    tween::AnchoredMoveX(RectOf(GetObject()), kOffScreenX, kSlideTime).SetUnscaled().OnComplete([this, isAutomatic] {
        if (onRemoved_) onRemoved_(this, isAutomatic);
    });
}

void UINoticeBox::SetInteractable(bool interactable) {
    for (const auto& button : GetObject()->GetComponentsInChildren<Button>()) button->interactable = interactable;
}

void UINoticeBox::CBButtonClick() {
    Hide(/*isAutomatic=*/false);
    if (linkedPopupId > 0) Tutorials().OpenHelpPopup(linkedPopupId, {});
}

void UINoticeBox::CBButtonClose() {
    Hide(/*isAutomatic=*/false);
}

void UISituationAlramPanel::ShowAlram(int alramId, const FormatArguments& args) {
    const Ref<UINoticeBox> box = Spawn(boxTemplate, GetTransform());
    ShowAlramNext(box->Setting(Owned(this, &UISituationAlramPanel::OnRemoveBox), alramId, args));
}

void UISituationAlramPanel::ShowAlram(AlramKind kind, std::string title, std::string message, int linkedPopupId) {
    const Ref<UINoticeBox> box = Spawn(boxTemplate, GetTransform());
    ShowAlramNext(box->Setting(kind, std::move(title), std::move(message), linkedPopupId,
                               Owned(this, &UISituationAlramPanel::OnRemoveBox)));
}

void UISituationAlramPanel::ShowAlramNext(Ref<UINoticeBox> box) {
    const auto same =
        std::ranges::find_if(reservedBoxes, [&](Ref<UINoticeBox> waiting) { return box->SaysSameAs(*waiting); });
    // The waiting box with the same texts is dropped and the new one joins the back: with A and B
    // waiting, another A leaves B, A.
    if (same != reservedBoxes.end()) {
        Recycle(*same);
        reservedBoxes.erase(same);
    }
    if (!isShowing) return AddAndShowBox(box);
    reservedBoxes.push_back(box);
    SetShown(box, false);
}

void UISituationAlramPanel::AddAndShowBox(Ref<UINoticeBox> box) {
    isShowing = true;
    // Hide only starts a slide and leaves boxes alone until that ends, so the loop can go over the
    // list directly. Sort relies on the same.
    for (const Ref<UINoticeBox> shown : boxes) {
        if (!shown->IsHiding() && box->SaysSameAs(*shown)) shown->Hide(/*isAutomatic=*/true);
    }
    box->Show();
    box->GetTransform()->SetAsLastSibling();
    boxes.insert(boxes.begin(), box);
    Sort();
    // On a timer of the panel's own: closing the box on its way in ends its slide, and must not hold up the queue.
    tween::After(this, kSlideTime, [this] { OnCompleteShowBox(); }).SetUnscaled();
}

void UISituationAlramPanel::Sort() {
    int place = 0;
    for (const auto& box : boxes) {
        if (box->IsHiding()) continue;
        // Boxes on their way out take no place. With a space of 50, the newest three go to 0, -50
        // and -100, and whatever comes after them is hidden.
        if (place == kMaxShownBoxes) {
            box->Hide(/*isAutomatic=*/true);
            continue;
        }
        tween::Kill(box->GetTransform());
        tween::AnchoredMove(RectOf(box), {0, -space * static_cast<float>(place++)}, kSlideTime).SetUnscaled();
    }
}

void UISituationAlramPanel::OnCompleteShowBox() {
    // Stays false only when the queue is empty, since AddAndShowBox sets it again for the next
    // box.
    isShowing = false;
    if (reservedBoxes.empty()) return;
    const Ref<UINoticeBox> next = reservedBoxes.front();
    reservedBoxes.pop_front();
    AddAndShowBox(next);
}

void UISituationAlramPanel::OnRemoveBox(Ref<UINoticeBox> box, bool isAutomatic) {
    std::erase(boxes, box);
    Recycle(box);
    // An automatic removal leaves no gap, because Sort has already placed the others without that
    // box. One closed by the player does, so the rest move up here.
    if (!isAutomatic) Sort();
}

void UISituationAlramPanel::OnUpdate() {
#ifndef NDEBUG
    constexpr int kSampleAlramId = 1;
    const Input& input = App().GetInput();
    if (input.WasKeyPressed(Key{'b'}) && !input.wantsText) ShowAlram(kSampleAlramId, {"aa", "aa"});
#endif
}

}  // namespace game
