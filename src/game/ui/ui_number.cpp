/*
 * Writes a number to a label, at once or by counting to it, and lays the label out with its icon.
 * `nowValue_` takes the new number immediately while the label still runs through those between,
 * so a count that interrupts another starts from the earlier target. Every text goes through
 * `UpdateText`, which refits the layout.
 */
#include "game/ui/ui_number.h"

#include <cmath>

#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "game/core/text_format.h"

namespace game {
namespace {

constexpr float kCountTime = 0.3f;
constexpr Vec3 kIconPunch{0, 0.3f, 0};
constexpr float kIconGap = 5;

template <class T>
T Between(T from, T to, float progress) {
    // Worked out in double, which holds every int exactly, as float does not. From 10 to 20 at
    // 0.25 this is 12.5, which an int count shows as 13.
    const double value = std::lerp(double(from), double(to), double(progress));
    return static_cast<T>(std::is_integral_v<T> ? std::round(value) : value);
}

}  // namespace

REGISTER_TYPE(UINumber, Component)
REGISTER_TYPE(UINumberFloat, Component)

template <class T>
void UINumberOf<T>::SetValue(T newValue, bool withAnimate) {
    // Left running, an earlier count would finish last and leave its stale number on the label.
    count_.Kill();
    const T oldValue = std::exchange(nowValue_, newValue);
    if (!withAnimate) return UpdateText(newValue);

    if (iconObject) {
        tween::Kill(iconObject);
        tween::PunchPosition(iconObject->GetTransform(), kIconPunch, kCountTime);
    }
    count_ = tween::Number(this, 0, 1, kCountTime,
                           [=, this](float progress) { UpdateText(Between(oldValue, newValue, progress)); });
}

template <class T>
void UINumberOf<T>::UpdateText(T value) {
    valueTextMesh->SetText(FormatText(fotmat, value));
    if (useCenterPosition) CenterPosition();
    Resize();
}

template <class T>
void UINumberOf<T>::CenterPosition() {
    const float width = FitLabel();
    if (!iconObject) return;
    RectOf(valueTextMesh)->SetAnchoredX(RectOf(iconObject)->Width() / 2);
    // With an icon 40 wide and a label 100 wide, the label sits at 20 and the icon at -55. If both
    // pivot in their middle, that leaves the gap of 5 between them.
    RectOf(iconObject)->SetAnchoredX(-kIconGap - width / 2);
}

template <class T>
void UINumberOf<T>::Resize() {
    if (!useResize) return;
    constexpr float kSlack = std::is_integral_v<T> ? 0.1f : 0;
    const float width = FitLabel();
    if (iconObject) RectOf(GetObject())->SetWidth(width + RectOf(iconObject)->Width() + kSlack);
}

template <class T>
float UINumberOf<T>::FitLabel() {
    const float width = valueTextMesh->PreferredWidth();
    RectOf(valueTextMesh)->SetWidth(width);
    return width;
}

// The header declares both instantiations extern, so the member bodies come from here. Another
// number type needs its line in both places.
template class UINumberOf<int>;
template class UINumberOf<float>;

}  // namespace game
