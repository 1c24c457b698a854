#pragma once

#include <string>

#include "engine/tween/tween.h"
#include "engine/ui/fwd.h"
#include "game/core/engine.h"

namespace game {

/// A label, with an optional icon, that counts up or down to its number.
template <class T>
class UINumberOf : public Component {
public:
    void SetValue(T newValue, bool withAnimate = true);
    /// The number that it shows, or is counting towards.
    T NowValue() const { return nowValue_; }
    /// The icon's place in the world.
    Vec3 iconPosition() const { return iconObject->GetTransform()->Position(); }

    void UpdateText(T value);
    /// Centres the icon and the label together on the widget.
    void CenterPosition();
    /// Fits the label and the widget to the text, if `useResize` is set.
    void Resize();

    Ref<Object> iconObject;
    Ref<Label> valueTextMesh;
    std::string fotmat = std::is_integral_v<T> ? "{0:n0}" : "{0}";
    bool useCenterPosition = false;
    bool useResize = false;
    FIELDS(iconObject, valueTextMesh, fotmat, useCenterPosition, useResize)

private:
    void OnEnable() override { Resize(); }
    float FitLabel();

    T nowValue_{};
    Tween count_;
};

extern template class UINumberOf<int>;
extern template class UINumberOf<float>;

class UINumber : public UINumberOf<int> {};
class UINumberFloat : public UINumberOf<float> {};

}  // namespace game
