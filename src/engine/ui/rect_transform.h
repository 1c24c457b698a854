#pragma once

#include "engine/scene/object.h"
#include "engine/ui/fwd.h"

namespace engine {

class Camera;
class Layout;

/// A rectangle tied to its parent's by two anchors, each a share of the parent's size. Where the anchors lie apart it
/// stretches with the parent. The local position is that of the pivot, and follows from the anchored position.
class RectTransform : public Transform {
public:
    Vec2 AnchorMin() const { return anchorMin_; }
    Vec2 AnchorMax() const { return anchorMax_; }
    Vec2 Pivot() const { return pivot_; }
    /// From the anchors to the pivot.
    Vec2 AnchoredPosition() const { return anchoredPosition_; }
    /// How much larger it is than the space between its anchors; so its size, unless it stretches.
    Vec2 SizeDelta() const { return sizeDelta_; }

    void SetAnchors(Vec2 min, Vec2 max);
    void SetPivot(Vec2 pivot);
    void SetAnchoredPosition(Vec2 position);
    void SetAnchoredX(float x) { SetAnchoredPosition({x, anchoredPosition_.y}); }
    void SetAnchoredY(float y) { SetAnchoredPosition({anchoredPosition_.x, y}); }
    void SetSizeDelta(Vec2 sizeDelta);
    void SetLocalPosition(Vec3 position) override;
    /// Makes it cover its parent exactly.
    void FillParent();

    Vec2 Size() const;
    float Width() const { return Size().x; }
    float Height() const { return Size().y; }
    void SetSize(Vec2 size);
    void SetWidth(float width) { SetSize({width, Height()}); }
    void SetHeight(float height) { SetSize({Width(), height}); }
    /// In its own space, where the pivot is the origin.
    Rect LocalRect() const;

    /// Through the camera of the canvas it is under. Screen points are pixels from the bottom left.
    Vec2 LocalToScreen(Vec2 local) const;
    /// Zero when the point does not meet its plane.
    Vec2 ScreenToLocal(Vec2 screen) const;
    Vec2 ScreenCenter() const { return LocalToScreen(LocalRect().Center()); }
    /// The upright box around its corners.
    Rect ScreenRect() const;

    /// The same through a given camera, or none for an overlay canvas. Nothing when the point does not meet its plane.
    std::optional<Vec2> ScreenToLocal(Vec2 screen, const Camera* camera) const;
    Rect ScreenRect(const Camera* camera) const;

    /// The `rect` key of content: see docs/interface.md.
    void ReadFrom(const Value& value, ReadContext& context);
    void Validate() override { Refresh(); }
    FIELDS(anchorMin_, anchorMax_, pivot_, anchoredPosition_, sizeDelta_)

private:
    friend class Layout;

    void OnCreate() override { Refresh(); }
    void OnParentChanged() override;
    const RectTransform* ParentRect() const;
    const Camera* ViewCamera() const;
    Vec2 AnchorPoint() const;
    void Refresh();

    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
    Vec2 anchoredPosition_;
    Vec2 sizeDelta_{100, 100};
    Rect announcedRect_;
    std::vector<Layout*> layouts_;
};

/// Empty when the object has a plain transform.
inline Ref<RectTransform> RectOf(Ref<Object> object) {
    return object->GetTransform().As<RectTransform>();
}
inline Ref<RectTransform> RectOf(Ref<Component> component) {
    return RectOf(component->GetObject());
}

}  // namespace engine
