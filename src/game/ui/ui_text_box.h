#pragma once

#include <optional>
#include <string>

#include "engine/ui/fwd.h"
#include "game/core/engine.h"

namespace game {

/// A frame that fits itself to the label under it.
class UITextBox : public Component {
public:
    /// Which sides are fitted. The other one grows by its `space` at every fit, so leave that at 0.
    NESTED_ENUM(Mode, Horz, Vert, Both)

    void SetText(std::string text);
    void SetSize();
    Vec2 Size() const;

    /// These set the alpha of every graphic under the frame, so author those opaque.
    void Show(float showTime = 0.5f) { FadeTo(1, showTime); }
    void Hide(float hideTime = 0.5f) { FadeTo(0, hideTime); }
    void SetAlpha(float alpha);

    Mode mode = Mode::Horz;
    Vec2 space{40, 0};
    bool startToHide = false;
    FIELDS(mode, space, startToHide)

private:
    void OnCreate() override;
    void FadeTo(float alpha, float seconds);
};

/// A bubble of text that pops up over something. It needs a `UITextBox` on its object.
class UITooltip : public Component {
public:
    /// Called on a template: a hidden copy under the scene's object "Tooltips".
    Ref<UITooltip> Create();
    void Init(const std::optional<std::string>& tooltip = {});
    void SetTooltip(std::string tooltip);
    void Open(Ref<RectTransform> parentRT, const std::optional<std::string>& tooltip = {});
    void Close();
};

}  // namespace game
