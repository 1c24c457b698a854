/*
 * Moves an element through its four states and poses it on the way. `Begin` enters a moving state
 * and lists the element with `UIHistory`, which calls `Advance` once a frame until `Finish`
 * settles it as shown or hidden. Event handlers may show or hide the element again in the middle
 * of these steps, so the state is checked again after events that further work depends on.
 */
#include "engine/ui/ui_element.h"

#include "engine/audio/audio.h"
#include "engine/tween/ease.h"
#include "engine/ui/ui_history.h"

namespace engine {
namespace {

constexpr float kPopShrink = 0.14f;
constexpr float kSlideDistance = 160;

Vec2 SideOf(UIElement::Animation animation) {
    using enum UIElement::Animation;
    // `FromLeft` gives (-1, 0), so the element starts 160 units left of its place; fades and pops
    // give zero.
    return {static_cast<float>((animation == FromRight) - (animation == FromLeft)),
            static_cast<float>((animation == FromTop) - (animation == FromBottom))};
}

}  // namespace

REGISTER_TYPE(UIElement, CanvasItem, Open, Close)

void UIElement::Show(bool instant) {
    if (state_ == State::Hiding) Finish();
    if (state_ != State::Hidden) return;
    GetObject()->SetActive(true);
    Begin(State::Showing, instant);
}

void UIElement::ShowWithHistory(bool instant) {
    if (state_ == State::Hiding) Finish();
    auto& history = UIHistory::Get().history_;
    // An element already listed keeps its place and does not move to the top.
    if (std::ranges::count(history, Ref(this)) == 0) history.emplace_back(this);
    Show(instant);
}

void UIElement::Hide(bool instant) {
    if (state_ == State::Showing) Finish();
    std::erase(UIHistory::Get().history_, Ref(this));
    if (state_ == State::Shown) Begin(State::Hiding, instant);
}

void UIElement::Affect(CanvasState& state) const {
    if (state_ == State::Showing) state.tint.a *= Evaluate(Ease::OutCubic, progress_);
    if (state_ == State::Hiding) state.tint.a *= 1 - progress_;
    if (state_ == State::Hidden) state.tint.a = 0;
    state.blocksRaycasts &= state_ != State::Hidden;
    // A second tap on a closing popup's button would take a second step back.
    state.interactable &= IsVisible();
}

void UIElement::OnCreate() {
    if (name.empty()) name = GetObject()->Name();
    if (!startHidden) state_ = State::Shown;
    auto& elements = UIHistory::Get().elements_;
    std::erase(elements, Ref<UIElement>());
    elements.emplace_back(this);
}

void UIElement::OnStart() {
    // Until this point a hidden element is active but has zero alpha through `Affect`.
    if (state_ == State::Hidden) GetObject()->SetActive(false);
}

void UIElement::Begin(State state, bool instant) {
    const bool entering = state == State::Showing;
    state_ = state;
    progress_ = 0;
    auto& moving = UIHistory::Get().moving_;
    // An interrupted element can still be listed from its last move; a second entry would advance
    // it twice a frame.
    if (std::ranges::count(moving, Ref(this)) == 0) moving.emplace_back(this);
    if (!instant) Audio::PlayNamed(entering ? showSound : hideSound);
    (entering ? onEnterStart : onExitStart).Raise();
    // A handler may have hidden or finished it already, and going on would then end the wrong
    // phase.
    if (state_ != state) return;
    // Advancing by 0 sets the first pose at once, so an entering element is not seen at rest
    // first.
    instant || animation == Animation::None ? Finish() : Advance(0);
}

void UIElement::Advance(float seconds) {
    const bool entering = state_ == State::Showing;
    const float duration = entering ? showTime : hideTime;
    progress_ = duration > 0 ? progress_ + seconds / duration : 1;
    if (progress_ >= 1) return Finish();
    const Ease arrival = animation == Animation::Pop ? Ease::OutBack : Ease::OutCubic;
    // `away` runs from 1 to 0 on entry and from 0 to 1 on exit. `OutBack` overshoots, so a pop
    // briefly goes below 0 and grows past its own size.
    Pose(entering ? 1 - Evaluate(arrival, progress_) : Evaluate(Ease::InQuad, progress_));
}

void UIElement::Finish() {
    Pose(0);
    if (state_ == State::Showing) {
        state_ = State::Shown;
        onEnterEnd.Raise();
        return;
    }
    state_ = State::Hidden;
    onExitEnd.Raise();
    // A handler of `onExitEnd` may have shown it again, and then the object must stay active.
    if (state_ == State::Hidden) GetObject()->SetActive(false);
}

void UIElement::Pose(float away) {
    RectTransform& moved = body ? *body : GetRect();
    // The rest pose is taken when a move first leaves it and dropped on return, so a position set
    // between animations is respected.
    if (away != 0 && !restPose_) restPose_ = {moved.AnchoredPosition(), moved.LocalScale()};
    if (!restPose_) return;
    if (animation == Animation::Pop) moved.SetLocalScale(restPose_->scale * (1 - kPopShrink * away));
    if (const Vec2 side = SideOf(animation); side != Vec2{}) {
        moved.SetAnchoredPosition(restPose_->position + side * (kSlideDistance * away));
    }
    if (away == 0) restPose_.reset();
}

}  // namespace engine
