#pragma once

#include "engine/ui/canvas_item.h"

namespace engine {

/// Something to see on a canvas. By itself it is invisible: an area that stops the pointer.
class Graphic : public CanvasItem {
public:
    void SetAlpha(float alpha) { color.a = alpha; }
    bool CatchesPointer() const override { return raycastTarget; }

    Color color;
    /// Multiplies `color` more and more towards the bottom edge.
    Color gradient;
    /// How far a copy in `shadowColor` lies behind it; zero for none.
    Vec2 shadow;
    Color shadowColor{0, 0, 0, 0.6f};
    /// Off by default for labels.
    bool raycastTarget = true;
    FIELDS(color, gradient, shadow, shadowColor, raycastTarget)
};

}  // namespace engine
