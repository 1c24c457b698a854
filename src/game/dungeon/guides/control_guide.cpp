/*
 * Runs one guide at a time per component: it raises a shield, plays the subclass's steps, marks
 * the guide cleared and then calls whoever asked for it. The steps suspend on a mask or an alert
 * until the player's tap completes them. While a mask is awaited, the late update keeps it over
 * its target, and the same fields tell AwaitedGesture where a tap is due. Init and the normal end
 * both go through Stop, so the shield, the back key and the subclass's OnStopped are handled in
 * one place.
 */
#include "game/dungeon/guides/control_guide.h"

#include "engine/ui/button.h"
#include "game/core/text_helper.h"
#include "game/dungeon/dungeon_manager.h"
#include "game/dungeon/guides/focus_mask.h"
#include "game/dungeon/guides/tutorial_manager.h"
#include "game/ui/ui_popup_alert_box.h"

namespace game {

REGISTER_TYPE(ControlGuide, Component)

void ControlGuide::Init() {
    rectTransform = RectOf(GetObject());
    focusCircleMask = TutorialManager::Instance().focusCircleMask;
    focusRectMask = TutorialManager::Instance().focusRectMask;
    // The routine has to die before Stop resets the state it works on. The callbacks are dropped
    // last, uncalled.
    StopAllRoutines();
    Stop();
    onEnd_ = nullptr;
}

void ControlGuide::Play(std::function<void()> onEnd) {
    // Whoever asks while it runs hears of the same end.
    onEnd_ = [earlier = std::move(onEnd_), onEnd = std::move(onEnd)] {
        if (earlier) earlier();
        if (onEnd) onEnd();
    };
    // A second request only lengthens the callback chain; the steps are not started twice.
    if (!isRunning_) StartRoutine(RunRoutine());
}

Routine ControlGuide::RunRoutine() {
    isRunning_ = true;
    SetShielded(true);
    try {
        co_await PlayRoutine();
    } catch (...) {
        // A broken guide must not hold the game, now or at the next start.
        ReportCurrentException(this);
    }
    TutorialManager::Instance().AddControlGuide(kind);
    // Stopping comes before the callback, and the callback is taken out before it is called, so a
    // callback that calls Play again starts a new run with an empty chain.
    Stop();
    std::exchange(onEnd_, nullptr)();
}

void ControlGuide::Stop() {
    SetShielded(false);
    awaitedMask_ = nullptr;
    followed_ = nullptr;
    // The exchange lets OnStopped run once for a play and not at all when Init finds the guide
    // idle.
    if (std::exchange(isRunning_, false)) OnStopped();
}

void ControlGuide::SetShielded(bool isShielded) {
    // Repeated calls with the same value must not reach the back key, which changes only together
    // with the shield.
    if (shield->IsActiveSelf() == isShielded) return;
    shield->SetActive(isShielded);
    isShielded ? UIHistory::Get().DisableBack() : UIHistory::Get().EnableBack();
}

void ControlGuide::OnLateUpdate() {
    if (!isRunning_) return;
    // Answering any alert lifts every lock of the back key.
    if (shield->IsActiveSelf() && !UIHistory::Get().IsBackDisabled()) UIHistory::Get().DisableBack();
    if (followed_) FollowTarget();
    OnRunningFrame();
}

GuideGesture ControlGuide::AwaitedGesture() const {
    if (!isRunning_) return {};
    // An open alert comes before the mask. Until it has finished entering and its button is
    // active, no gesture is reported.
    if (const auto alert = UIPopupAlertBox::Popup(); alert->IsOpen()) {
        if (alert->state != UIPopup::State::EnterEnd || !alert->okButton->IsActiveAndEnabled()) return {};
        return {GuideGesture::Kind::Tap, RectOf(alert->okButton)->ScreenCenter()};
    }
    if (awaitedMask_) return {GuideGesture::Kind::Tap, awaitedMask_->rectTransform->ScreenCenter()};
    return {};
}

Routine ControlGuide::FocusRoutine(Ref<FocusMask> mask, std::string message, bool playAudio) {
    const Completion tapped;
    awaitedMask_ = mask;
    mask->Show(message, playAudio, tapped.Callback());
    // Places the mask at once, without waiting for the late update. FollowTarget reads
    // awaitedMask_, so that is set first.
    if (followed_) FollowTarget();
    co_await tapped;
    awaitedMask_ = nullptr;
    followed_ = nullptr;
}

Routine ControlGuide::FocusWorldRoutine(Ref<FocusMask> mask, Ref<Transform> target, float height, float size,
                                        std::string message, bool playAudio) {
    mask->rectTransform->SetSizeDelta({size, size});
    followed_ = target;
    followedHeight_ = height;
    co_await FocusRoutine(mask, std::move(message), playAudio);
}

Routine ControlGuide::FocusControlRoutine(Ref<FocusMask> mask, Ref<RectTransform> control, Vec2 size) {
    mask->rectTransform->SetSizeDelta(size);
    followed_ = control;
    co_await FocusRoutine(mask);
}

void ControlGuide::FollowTarget() {
    const DungeonManager& dungeon = DungeonManager::Instance();
    const Ref<RectTransform> parent = awaitedMask_->parent();
    const auto control = followed_.As<RectTransform>();
    const Vec3 point = control
                           ? dungeon.ScreenToCanvasPoint(control->ScreenCenter(), parent)
                           : dungeon.WorldToCanvasPoint(followed_->Position() + Vec3::Up() * followedHeight_, parent);
    // It has to be tapped, wherever the camera has left its target.
    const Rect screen = parent->LocalRect();
    // A target beyond the edge leaves the mask's centre on it: with a parent reaching from -640 to
    // 640, an x of 900 becomes 640.
    awaitedMask_->rectTransform->SetLocalPosition(
        {std::clamp(point.x, screen.Min().x, screen.Max().x), std::clamp(point.y, screen.Min().y, screen.Max().y), 0});
}

Routine ControlGuide::AlertRoutine(std::string messageKey) {
    const Completion answered;
    Notify(TextHelper::Get(messageKey), "확인", answered.Callback());
    // Another message may take the box over, and this callback with it.
    co_await WaitUntil([&] { return answered.IsDone() || !UIPopupAlertBox::Popup()->IsOpen(); });
}

}  // namespace game
