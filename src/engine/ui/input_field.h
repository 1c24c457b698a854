#pragma once

#include "engine/ui/control.h"

namespace engine {

enum class Key;

/// One line of text that the player edits. A tap gives it the focus; Enter or a tap elsewhere takes it away.
class InputField : public Control {
public:
    InputField();

    /// Includes what an input method is still composing.
    std::string Text() const;
    /// Raises nothing: the events are for the player's edits.
    void SetText(const std::string& text);
    bool IsFocused() const { return focused_; }
    void Focus();
    void Unfocus();
    void OnTap(PointerEvent& event) override;

    /// Left-aligned or centred, and filling a masked parent: it slides sideways to keep the caret in view.
    Ref<Label> label;
    /// Both optional. The placeholder shows while there is no text; the caret is anchored to the left of the label.
    Ref<Object> placeholder;
    Ref<Graphic> caret;
    /// In characters; 0 for none.
    int characterLimit = 0;
    /// Whether the first thing typed after taking the focus replaces the text.
    bool replaceOnFocus = false;
    BoundEvent<std::string> onValueChanged;
    BoundEvent<std::string> onEndEdit;
    FIELDS(label, placeholder, caret, characterLimit, replaceOnFocus, onValueChanged, onEndEdit)

private:
    void OnCreate() override;
    void OnUpdate() override;
    void OnDisable() override;
    void Insert(const std::string& typed);
    void Compose(const std::string& composing);
    void PressKey(Key key);
    std::u32string Admit(const std::string& typed);
    void ShowText();

    std::u32string text_;
    std::u32string composition_;
    std::size_t caretIndex_ = 0;
    double editedAt_ = 0;
    float slide_ = 0;
    bool focused_ = false;
    bool replacing_ = false;
};

}  // namespace engine
