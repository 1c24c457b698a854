/*
 * Scrolls the content by moving its anchored position, which is the only record of the offset.
 * Drags, the wheel and direct calls change it as they come, and each late update then either
 * measures the drag's speed or, with no drag on, lets the content coast at the speed last
 * measured. Drags and flings can carry it past an end, from where it springs back, while
 * `ScrollTo` clamps and ends a fling. The thumb is placed last, from the offset that results.
 */
#include "engine/ui/scroll_view.h"

#include "engine/scene/time.h"
#include "engine/ui/layout.h"

namespace engine {
namespace {

constexpr float kWheelStep = 120;
/// The share of a drag beyond an end that the content follows.
constexpr float kOverscroll = 0.3f;
// Per second.
constexpr float kFriction = 3;
constexpr float kSpring = 16;
constexpr float kRestingSpeed = 15;
constexpr float kSmallestThumb = 0.08f;

}  // namespace

REGISTER_TYPE(ScrollView, CanvasItem, ScrollToStart)

float ScrollView::Offset() const {
    return horizontal ? -content->AnchoredPosition().x : content->AnchoredPosition().y;
}

float ScrollView::MaxOffset() const {
    return std::max(Along(content->Size() - Viewport().Size()), 0.0f);
}

void ScrollView::ScrollTo(float offset) {
    // `MaxOffset` depends on sizes that the layout sets, so clamping before the flush could use a
    // stale range.
    Layout::Flush();
    velocity_ = 0;
    SetOffset(std::clamp(offset, 0.0f, MaxOffset()));
}

void ScrollView::Reveal(Ref<RectTransform> target) {
    Layout::Flush();
    const Rect view = Viewport().LocalRect();
    const auto inView = [&](Vec2 local) {
        return Viewport().InverseTransformPoint(target->TransformPoint(ToVec3(local))).XY();
    };
    const float belowLow = std::max(Along(view.Min() - inView(target->LocalRect().Min())), 0.0f);
    const float aboveHigh = std::max(Along(inView(target->LocalRect().Max()) - view.Max()), 0.0f);
    // A larger offset moves the content up or to the left. It therefore has to grow for a target
    // below the view, or for one past its right edge.
    ScrollTo(Offset() + (horizontal ? aboveHigh - belowLow : belowLow - aboveHigh));
}

void ScrollView::OnDragBegin(PointerEvent& event) {
    dragging_ = true;
    velocity_ = 0;
    lastOffset_ = Offset();
    // Measured from where the press began, so the content also makes up the movement before the
    // drag was recognised.
    grip_ = Offset() - PointerOffset(event.pressPosition);
}

void ScrollView::OnDrag(PointerEvent& event) {
    const float wanted = grip_ + PointerOffset(event.position);
    // With a pull to -100 the clamped offset is 0, and the content goes to -30.
    SetOffset(Lerp(std::clamp(wanted, 0.0f, MaxOffset()), wanted, kOverscroll));
}

void ScrollView::OnDragEnd(PointerEvent&) {
    dragging_ = false;
}

void ScrollView::OnWheel(float notches) {
    ScrollTo(Offset() - notches * kWheelStep);
}

void ScrollView::OnEnable() {
    // A `dragging_` left over from before would keep `Coast` from ever running.
    dragging_ = false;
    velocity_ = 0;
    if (rewindOnEnable) SetOffset(0);
}

void ScrollView::OnLateUpdate() {
    const float seconds = Time::UnscaledDelta();
    if (!dragging_) {
        Coast(seconds);
    } else if (seconds > 0) {
        // Averaging with the previous speed smooths out uneven frames: from rest, 10 units in 0.02
        // s is 500 per second, which gives 250. A frame of zero length is skipped, as it would
        // divide by zero.
        velocity_ = Lerp(velocity_, (Offset() - lastOffset_) / seconds, 0.5f);
        lastOffset_ = Offset();
    }
    if (thumb) ShowThumb();
}

RectTransform& ScrollView::Viewport() const {
    return *content->Parent().As<RectTransform>();
}

float ScrollView::PointerOffset(Vec2 screen) const {
    const Vec2 local = Viewport().ScreenToLocal(screen);
    return horizontal ? -local.x : local.y;
}

void ScrollView::SetOffset(float offset) {
    horizontal ? content->SetAnchoredX(-offset) : content->SetAnchoredY(offset);
}

void ScrollView::Coast(float seconds) {
    const float inside = std::clamp(Offset(), 0.0f, MaxOffset());
    if (const float beyond = Offset() - inside; beyond != 0) {
        velocity_ = 0;
        // The distance beyond the end decays at the same pace at any frame rate. From 40 beyond, a
        // frame of 1/60 s leaves about 31, and under half a unit it snaps to the end.
        SetOffset(std::abs(beyond) < 0.5f ? inside : inside + beyond * std::exp(-kSpring * seconds));
    } else if (std::abs(velocity_) > kRestingSpeed) {
        velocity_ *= std::exp(-kFriction * seconds);
        SetOffset(inside + velocity_ * seconds);
    }
}

void ScrollView::ShowThumb() {
    const float range = MaxOffset();
    thumb->Parent()->GetObject()->SetActive(range > 1);
    if (range <= 1) return;
    const float length = std::max(1 - range / Along(content->Size()), kSmallestThumb);
    // With content of 1000 and a range of 600 the thumb's length is 0.4. At offset 150 it starts
    // at 0.25 * 0.6 = 0.15, so a vertical one spans 0.45 to 0.85, as anchors count from the
    // bottom.
    const float start = Clamp01(Offset() / range) * (1 - length);
    if (horizontal) {
        thumb->SetAnchors({start, 0}, {start + length, 1});
    } else {
        thumb->SetAnchors({0, 1 - start - length}, {1, 1 - start});
    }
}

}  // namespace engine
