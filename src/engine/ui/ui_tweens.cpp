/*
 * Builds the interface's tweens on `To`, giving it a getter, a setter, the final value and the
 * target that the tween is tied to. Transforms are changed through their setters, while colours,
 * alphas and fill amounts are written straight into the member.
 */
#include "engine/ui/ui_tweens.h"

#include "engine/ui/image.h"

namespace engine::tween {
namespace {

/// `member` belongs to `target`, so it lasts as long as the tween does.
template <class T>
Tween Member(Ref<Entity> target, T& member, T to, float seconds) {
    // Both lambdas hold a reference to the member and not the target, so `member` must lie inside
    // `target` itself.
    return To(
        target, [&member] { return member; }, [&member](T value) { member = value; }, to, seconds);
}

}  // namespace

Tween AnchoredMove(Ref<RectTransform> target, Vec2 anchoredPosition, float seconds) {
    const auto get = [target] { return target->AnchoredPosition(); };
    return To(
        target, get, [target](Vec2 value) { target->SetAnchoredPosition(value); }, anchoredPosition, seconds);
}

Tween AnchoredMoveX(Ref<RectTransform> target, float x, float seconds) {
    const auto get = [target] { return target->AnchoredPosition().x; };
    // Sets x alone, so it can run beside `AnchoredMoveY` on one target; two `AnchoredMove` tweens
    // would overwrite each other.
    return To(
        target, get, [target](float value) { target->SetAnchoredX(value); }, x, seconds);
}

Tween AnchoredMoveY(Ref<RectTransform> target, float y, float seconds) {
    const auto get = [target] { return target->AnchoredPosition().y; };
    return To(
        target, get, [target](float value) { target->SetAnchoredY(value); }, y, seconds);
}

Tween SizeDelta(Ref<RectTransform> target, Vec2 sizeDelta, float seconds) {
    const auto get = [target] { return target->SizeDelta(); };
    return To(
        target, get, [target](Vec2 value) { target->SetSizeDelta(value); }, sizeDelta, seconds);
}

Tween Tint(Ref<Graphic> target, Color color, float seconds) {
    // The target is dereferenced here, at the call, so it must not be null.
    return Member(target, target->color, color, seconds);
}

Tween Fade(Ref<Graphic> target, float alpha, float seconds) {
    // Writes the alpha only and leaves the other channels, whereas `Tint` writes all four and
    // would compete with it.
    return Member(target, target->color.a, alpha, seconds);
}

Tween FadeGroup(Ref<CanvasGroup> target, float alpha, float seconds) {
    return Member(target, target->alpha, alpha, seconds);
}

Tween Fill(Ref<Image> target, float fillAmount, float seconds) {
    return Member(target, target->fillAmount, fillAmount, seconds);
}

}  // namespace engine::tween
