#pragma once

#include "engine/ui/canvas_item.h"
#include "engine/ui/pointer.h"

namespace engine {

/// Moves `content` within its parent, which has a `Mask`, by drag, fling and wheel. It runs on unscaled time.
class ScrollView : public CanvasItem, public DragHandler, public WheelHandler {
public:
    /// How far it is scrolled from the top, or from the left, and the most that can be.
    float Offset() const;
    float MaxOffset() const;
    /// Clamped, after bringing the layout up to date.
    void ScrollTo(float offset);
    void ScrollToStart() { ScrollTo(0); }
    /// Scrolls just far enough to show something under the content.
    void Reveal(Ref<RectTransform> target);

    bool CatchesPointer() const override { return true; }
    void OnDragBegin(PointerEvent& event) override;
    void OnDrag(PointerEvent& event) override;
    void OnDragEnd(PointerEvent& event) override;
    void OnWheel(float notches) override;

    /// Anchored to the top of its parent, or to the left when `horizontal`.
    Ref<RectTransform> content;
    bool horizontal = false;
    /// Optional. It shows the visible share within its parent, which is hidden while everything fits.
    Ref<RectTransform> thumb;
    /// Whether it goes back to the start each time it appears.
    bool rewindOnEnable = true;
    FIELDS(content, horizontal, thumb, rewindOnEnable)

private:
    void OnEnable() override;
    void OnLateUpdate() override;
    RectTransform& Viewport() const;
    float Along(Vec2 size) const { return horizontal ? size.x : size.y; }
    float PointerOffset(Vec2 screen) const;
    void SetOffset(float offset);
    void Coast(float seconds);
    void ShowThumb();

    float grip_ = 0;
    float lastOffset_ = 0;
    float velocity_ = 0;
    bool dragging_ = false;
};

}  // namespace engine
