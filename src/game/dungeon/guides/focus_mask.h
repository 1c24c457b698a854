#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/ui/fwd.h"
#include "game/core/engine.h"

namespace game {

/// The highlight that a guide puts over its target: a pulsing frame in a darkened screen, which takes one tap.
class FocusMask : public Component {
public:
    using Callback = std::function<void()>;

    /// Hides it.
    void Init();

    /// An empty message shows no arrow. Without a callback no tap dismisses it.
    void Show(Vec3 localPosition, Vec2 sizeDelta, const std::string& message, bool playAudio, Callback onClicked);
    void Show(Vec2 anchorPosition, Vec2 sizeDelta, const std::string& message, bool playAudio, Callback onClicked);
    void Show(Vec2 sizeDelta, const std::string& message, bool playAudio, Callback onClicked);
    void Show(const std::string& message, bool playAudio, Callback onClicked);
    void Show(Callback onClicked) { Show(std::string(), /*playAudio=*/false, std::move(onClicked)); }
    void Hide();

    Ref<RectTransform> parent() const;
    bool interactable() const { return static_cast<bool>(onClicked_); }

    void CBButtonClick();

    Ref<RectTransform> mask;
    /// Optional, with a label under it.
    Ref<RectTransform> arrow;
    bool isShowAnimation = true;
    bool isIdleAnimation = true;
    bool isHideAnimation = true;
    FIELDS(mask, arrow, isShowAnimation, isIdleAnimation, isHideAnimation)

    Ref<RectTransform> rectTransform;

private:
    void ResetArrow(const std::string& message);
    void Pulse(bool withArrow);

    Callback onClicked_;
    std::optional<Vec2> saveArrowAP_;
};

/// Keeps a mask's words on the screen when its target is near an edge. It moves its own rectangle, which must be laid
/// out at the anchored position zero.
class StayOnScreen : public Component {
private:
    void OnLateUpdate() override;
};

}  // namespace game
