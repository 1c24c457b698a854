/*
 * Tweens for interface objects, each towards a final value over `seconds`; the returned `Tween`
 * may be ignored or given an easing.
 */
#pragma once

#include "engine/tween/tween.h"
#include "engine/ui/fwd.h"

namespace engine::tween {

Tween AnchoredMove(Ref<RectTransform> target, Vec2 anchoredPosition, float seconds);
Tween AnchoredMoveX(Ref<RectTransform> target, float x, float seconds);
Tween AnchoredMoveY(Ref<RectTransform> target, float y, float seconds);
Tween SizeDelta(Ref<RectTransform> target, Vec2 sizeDelta, float seconds);

// Goes to the whole colour, alpha included; `Fade` changes the alpha alone.
Tween Tint(Ref<Graphic> target, Color color, float seconds);
Tween Fade(Ref<Graphic> target, float alpha, float seconds);
Tween FadeGroup(Ref<CanvasGroup> target, float alpha, float seconds);
Tween Fill(Ref<Image> target, float fillAmount, float seconds);

}  // namespace engine::tween
