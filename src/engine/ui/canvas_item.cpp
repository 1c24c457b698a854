/*
 * Supplies the rectangle of a canvas item and lets groups and masks narrow the inherited state.
 * Alphas multiply, flags must be on at every level, and nested masks leave only their overlap.
 */
#include "engine/ui/canvas_item.h"

#include "engine/ui/graphic.h"
#include "engine/ui/placement.h"

namespace engine {

REGISTER_TYPE(CanvasItem, Component)
REGISTER_TYPE(CanvasGroup, CanvasItem)
REGISTER_TYPE(Mask, CanvasItem)
REGISTER_TYPE(Graphic, CanvasItem)

RectTransform& CanvasItem::GetRect() const {
    Transform& transform = *GetTransform();
    // Compares exact types, which is what makes the static_cast below valid.
    if (typeid(transform) != typeid(RectTransform)) {
        throw Error(TypeName(typeid(*this)) + " needs a rectangle: give '" + GetObject()->Name() + "' a `rect`");
    }
    return static_cast<RectTransform&>(transform);
}

void CanvasGroup::Affect(CanvasState& state) const {
    state.tint.a *= alpha;
    state.interactable &= interactable;
    state.blocksRaycasts &= blocksRaycasts;
}

void Mask::Affect(CanvasState& state) const {
    const Rect own = GetRect().ScreenRect(state.camera);
    state.clip = state.clip ? Overlap(*state.clip, own) : own;
}

}  // namespace engine
