/*
 * Shows a highlight that grows in, pulses and waits for a tap, and keeps its caption within the
 * screen. The Show overloads that take a position or a size set it and pass on to the one that
 * starts the animation. A tap calls the stored callback and then hides the mask. Init must come
 * before the first Show, since it fetches the rectangle and records where the arrow rests.
 */
#include "game/dungeon/guides/focus_mask.h"

#include "engine/audio/audio_source.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_tweens.h"

namespace game {
namespace {

constexpr float kShowTime = 0.4f;
constexpr float kPulseTime = 1;
constexpr float kPulseScale = 1.05f;
constexpr float kArrowRise = 10;
constexpr float kHideTime = 0.15f;
constexpr float kHideScale = 10;
constexpr float kScreenMargin = 16;

}  // namespace

REGISTER_TYPE(FocusMask, Component, CBButtonClick)
REGISTER_TYPE(StayOnScreen, Component)

void FocusMask::Init() {
    rectTransform = RectOf(GetObject());
    // Recorded only once, as a later Init could find the arrow in the middle of its bobbing.
    if (arrow && !saveArrowAP_) saveArrowAP_ = arrow->AnchoredPosition();
    onClicked_ = nullptr;
    GetObject()->SetActive(false);
}

Ref<RectTransform> FocusMask::parent() const {
    return GetTransform()->Parent().As<RectTransform>();
}

void FocusMask::Show(Vec3 localPosition, Vec2 sizeDelta, const std::string& message, bool playAudio,
                     Callback onClicked) {
    rectTransform->SetLocalPosition(localPosition);
    Show(sizeDelta, message, playAudio, std::move(onClicked));
}

void FocusMask::Show(Vec2 anchorPosition, Vec2 sizeDelta, const std::string& message, bool playAudio,
                     Callback onClicked) {
    rectTransform->SetAnchoredPosition(anchorPosition);
    Show(sizeDelta, message, playAudio, std::move(onClicked));
}

void FocusMask::Show(Vec2 sizeDelta, const std::string& message, bool playAudio, Callback onClicked) {
    rectTransform->SetSizeDelta(sizeDelta);
    Show(message, playAudio, std::move(onClicked));
}

void FocusMask::Show(const std::string& message, bool playAudio, Callback onClicked) {
    // Replaces a callback that is still waiting, without calling it.
    onClicked_ = std::move(onClicked);
    GetObject()->SetActive(true);
    if (arrow) ResetArrow(message);
    // A hide that is still under way would otherwise go on enlarging the mask and deactivate the
    // object at its end.
    tween::Kill(rectTransform);
    tween::Kill(mask);
    mask->SetLocalScale(1);

    // The arrow is left to the pulse, so it appears only after the growth has finished.
    const auto pulse = [this, withArrow = arrow && !message.empty()] { Pulse(withArrow); };
    rectTransform->SetLocalScale(isShowAnimation ? 0.f : 1.f);
    if (isShowAnimation) {
        tween::Scale(rectTransform, 1, kShowTime).SetEase(Ease::OutBack).OnComplete(pulse);
    } else {
        pulse();
    }
    if (playAudio) GetComponent<AudioSource>()->Play();
}

void FocusMask::ResetArrow(const std::string& message) {
    tween::Kill(arrow);
    arrow->SetAnchoredPosition(*saveArrowAP_);
    arrow->GetObject()->SetActive(false);
    if (!message.empty()) arrow->GetComponentInChildren<Label>(/*includeInactive=*/true)->SetText(message);
}

void FocusMask::Pulse(bool withArrow) {
    if (!isIdleAnimation) return;
    tween::Scale(mask, kPulseScale, kPulseTime).SetLoops(Tween::kForever, LoopKind::Yoyo);
    if (!withArrow) return;
    arrow->GetObject()->SetActive(true);
    tween::AnchoredMoveY(arrow, saveArrowAP_->y + kArrowRise, kPulseTime).SetLoops(Tween::kForever, LoopKind::Yoyo);
}

void FocusMask::Hide() {
    // Cleared first, so further taps during the closing animation do nothing.
    onClicked_ = nullptr;
    // The growth too, or a tap during it would be followed by the pulse.
    tween::Kill(rectTransform);
    tween::Kill(mask);
    if (arrow) tween::Kill(arrow);
    if (!isHideAnimation) return GetObject()->SetActive(false);
    tween::Scale(mask, kHideScale, kHideTime).OnComplete([object = GetObject()] { object->SetActive(false); });
}

void FocusMask::CBButtonClick() {
    // Works on a copy, because the callback may itself replace or clear onClicked_.
    const Callback onClicked = onClicked_;
    if (!onClicked) return;
    onClicked();
    // Hiding comes after the callback, so a callback must not show this same mask again directly;
    // it would be hidden at once.
    Hide();
}

void StayOnScreen::OnLateUpdate() {
    const Ref<RectTransform> rect = RectOf(GetObject());
    // Measures from the unshifted place. Otherwise the last frame's shift would enter into the
    // next one.
    rect->SetAnchoredPosition({});
    const float pixelsPerUnit = rect->WorldScale().x;
    // The mask grows from scale zero, which would make the division below fail.
    if (pixelsPerUnit <= 0) return;

    const Rect place = rect->ScreenRect();
    const Vec2 screen = App().ScreenSize();
    const float margin = kScreenMargin * pixelsPerUnit;
    const auto inwards = [margin](float low, float high, float limit) {
        // With a margin of 16, a low edge at -20 gives +36, and a high edge 10 past the limit
        // gives -26. A span inside both margins gives 0.
        return std::max(margin - low, 0.f) - std::max(high + margin - limit, 0.f);
    };
    const Vec2 shift{inwards(place.Min().x, place.Max().x, screen.x), inwards(place.Min().y, place.Max().y, screen.y)};
    // The shift was measured in screen pixels and goes back to canvas units here.
    rect->SetAnchoredPosition(shift / pixelsPerUnit);
}

}  // namespace game
