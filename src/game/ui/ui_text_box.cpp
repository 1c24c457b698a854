/*
 * Fits a frame to the label under it, and uses such a frame as a tooltip above a target. `Create`
 * copies a template and hides the copy; `Open` activates, places and fits it before widening it
 * from nothing; `Close` narrows it and deactivates it when the tween ends. Each animation first
 * kills the one before it, so they can follow each other at any moment.
 */
#include "game/ui/ui_text_box.h"

#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_tweens.h"
#include "game/core/object_pool.h"

namespace game {
namespace {

constexpr const char* kTooltipRoot = "Tooltips";
constexpr Vec3 kRestPosition{0, 20, 0};
constexpr float kTooltipGap = 10;
constexpr float kOpenTime = 0.3f;
constexpr float kCloseTime = 0.15f;

// Each root is checked before its descendants, and the first match wins.
Ref<Transform> FindTooltipRoot() {
    for (const auto& root : RootObjects()) {
        if (root->Name() == kTooltipRoot) return root->GetTransform();
        if (const auto found = root->GetTransform()->FindDescendant(kTooltipRoot)) return found;
    }
    throw Error("the scene has no object named Tooltips");
}

}  // namespace

REGISTER_TYPE(UITextBox, Component)
REGISTER_TYPE(UITooltip, Component, Close)

void UITextBox::OnCreate() {
    if (startToHide) SetAlpha(0);
}

void UITextBox::SetText(std::string text) {
    GetComponentInChildren<Label>(/*includeInactive=*/true)->SetText(std::move(text));
    SetSize();
}

void UITextBox::SetSize() {
    const auto label = GetComponentInChildren<Label>(/*includeInactive=*/true);
    const auto frame = RectOf(GetObject());
    // The width comes first, because the label wraps to it.
    frame->SetWidth((mode == Mode::Vert ? frame->Width() : label->PreferredWidth()) + space.x);
    // In `Horz` mode with the default space of (40, 0), a label that prefers a width of 120 gives
    // a frame 160 wide and of unchanged height.
    frame->SetHeight((mode == Mode::Horz ? frame->Height() : label->PreferredHeight()) + space.y);
}

Vec2 UITextBox::Size() const {
    return RectOf(GetObject())->Size();
}

void UITextBox::SetAlpha(float alpha) {
    for (const auto& graphic : GetObject()->GetComponentsInChildren<Graphic>()) graphic->SetAlpha(alpha);
}

void UITextBox::FadeTo(float alpha, float seconds) {
    for (const auto& graphic : GetObject()->GetComponentsInChildren<Graphic>()) {
        tween::Kill(graphic);
        tween::Fade(graphic, alpha, seconds);
    }
}

Ref<UITooltip> UITooltip::Create() {
    const auto copy = Spawn(Ref(this), FindTooltipRoot());
    // A copy from the pool may still be active and where it was last opened, so it is reset here.
    copy->Init();
    return copy;
}

void UITooltip::Init(const std::optional<std::string>& tooltip) {
    if (tooltip) GetComponent<UITextBox>()->SetText(*tooltip);
    GetTransform()->SetLocalPosition(kRestPosition);
    GetObject()->SetActive(false);
}

void UITooltip::SetTooltip(std::string tooltip) {
    GetComponent<UITextBox>()->SetText(std::move(tooltip));
    GetObject()->SetActive(false);
}

void UITooltip::Open(Ref<RectTransform> parentRT, const std::optional<std::string>& tooltip) {
    const auto rect = RectOf(GetObject());
    GetObject()->SetActive(true);
    rect->SetPosition(parentRT->Position());
    // An anchored y of 100 over a target 60 high becomes 100 + 30 + 10 = 140. That is 10 above the
    // target's top edge if its pivot is in the middle.
    rect->SetAnchoredY(rect->AnchoredPosition().y + parentRT->Height() / 2 + kTooltipGap);

    const auto box = GetComponent<UITextBox>();
    tooltip ? box->SetText(*tooltip) : box->SetSize();

    // A close that is still running would otherwise deactivate the tooltip just after it was
    // opened again.
    tween::Kill(rect);
    rect->SetLocalScale({0, 1, 1});
    tween::ScaleX(rect, 1, kOpenTime).SetEase(Ease::OutBack);
}

void UITooltip::Close() {
    tween::Kill(GetTransform());
    tween::ScaleX(GetTransform(), 0, kCloseTime).OnComplete([object = GetObject()] { object->SetActive(false); });
}

}  // namespace game
