#pragma once

#include "engine/ui/rect_transform.h"

namespace engine {

class Painter;

/// What an object of a canvas inherits from those above it.
struct CanvasState {
    const Camera* camera = nullptr;
    Color tint;
    /// In screen pixels.
    std::optional<Rect> clip;
    /// World points are drawn at `point * zoom + shift`. The pointer and the transforms know nothing of it.
    float zoom = 1;
    Vec3 shift;
    bool interactable = true;
    bool blocksRaycasts = true;
};

/// A component that takes part in its canvas while it is enabled. Its object must have a `rect`.
class CanvasItem : public Component {
public:
    RectTransform& GetRect() const;

    /// Changes what this object and everything under it inherit.
    virtual void Affect(CanvasState& /*state*/) const {}
    virtual void Paint(Painter& /*painter*/) {}
    /// Whether the pointer stops at this object's rectangle.
    virtual bool CatchesPointer() const { return false; }

    void Validate() override { GetRect(); }
};

/// Fades or disables everything under it.
class CanvasGroup : public CanvasItem {
public:
    void Affect(CanvasState& state) const override;

    float alpha = 1;
    /// Off: it still stops the pointer, but nothing in it answers.
    bool interactable = true;
    /// Off: the pointer goes through it.
    bool blocksRaycasts = true;
    FIELDS(alpha, interactable, blocksRaycasts)
};

/// Cuts what is under it, for the eye and the pointer, to the upright box around its rectangle.
class Mask : public CanvasItem {
public:
    void Affect(CanvasState& state) const override;
};

}  // namespace engine
