/*
 * Edits one line of text from the frame's input events. text_ holds the settled characters,
 * composition_ what an input method is still working on, and caretIndex_ the place in text_ where
 * both go in. While the field has the focus, OnUpdate hands each event to Insert, Compose or
 * PressKey. A change to any of the three members has to be followed by ShowText, or the label,
 * caret and placeholder fall behind.
 */
#include "engine/ui/input_field.h"

#include "engine/scene/application.h"
#include "engine/scene/input.h"
#include "engine/ui/event_system.h"
#include "engine/ui/label.h"
#include "engine/ui/text/utf8.h"

namespace engine {
namespace {

constexpr float kBlinkSeconds = 1;

}  // namespace

REGISTER_TYPE(InputField, Control)

InputField::InputField() {
    pressedScale = 1;
}

std::string InputField::Text() const {
    return EncodeUtf8(std::u32string(text_).insert(caretIndex_, composition_));
}

void InputField::SetText(const std::string& text) {
    text_ = DecodeUtf8(text);
    composition_.clear();
    caretIndex_ = text_.size();
    ShowText();
}

void InputField::Focus() {
    if (!interactable || std::exchange(focused_, true)) return;
    App().GetInput().wantsText = true;
    replacing_ = replaceOnFocus;
    caretIndex_ = text_.size();
    ShowText();
}

void InputField::Unfocus() {
    if (!std::exchange(focused_, false)) return;
    App().GetInput().wantsText = false;
    // Text() includes an unfinished composition, so this settles it before the handlers of
    // onEndEdit run.
    SetText(Text());
    onEndEdit.Raise(Text());
}

void InputField::OnTap(PointerEvent&) {
    Focus();
}

void InputField::OnCreate() {
    label->richText = false;
    ShowText();
    EventSystem::Get().onPress.Subscribe(this, [this](Ref<Object> hit) {
        if (!hit || !hit->GetTransform()->IsChildOf(GetTransform())) Unfocus();
    });
}

void InputField::OnUpdate() {
    for (const InputEvent& event : App().GetInput().Events()) {
        // Checked for each event, because Enter or a handler can end the focus halfway through the
        // list.
        if (!focused_) break;
        const std::string before = Text();
        if (event.kind == InputEvent::Kind::Text) Insert(event.text);
        if (event.kind == InputEvent::Kind::Composition) Compose(event.text);
        if (event.kind == InputEvent::Kind::KeyPress) PressKey(event.key);
        // Comparing whole texts keeps caret moves silent, and also a composition that is settled
        // unchanged.
        if (Text() != before) onValueChanged.Raise(Text());
    }
    if (!caret) return;
    const float phase = Repeat(static_cast<float>(Time::UnscaledElapsed() - editedAt_), kBlinkSeconds);
    caret->SetAlpha(focused_ && phase < kBlinkSeconds / 2 ? 1 : 0);
}

void InputField::OnDisable() {
    Control::OnDisable();
    if (std::exchange(focused_, false)) App().GetInput().wantsText = false;
}

void InputField::Insert(const std::string& typed) {
    // Admit comes before any use of caretIndex_, since replacing the old text moves the caret.
    const std::u32string admitted = Admit(typed);
    text_.insert(caretIndex_, admitted);
    caretIndex_ += admitted.size();
    composition_.clear();
    ShowText();
}

void InputField::Compose(const std::string& composing) {
    // An empty composition bypasses Admit, which would otherwise use up replacing_ and erase the
    // text with nothing typed.
    composition_ = composing.empty() ? U"" : Admit(composing);
    ShowText();
}

void InputField::PressKey(Key key) {
    if (key == Key::Enter) return Unfocus();
    // While it composes, the editing keys belong to the input method. Letters arrive as text.
    if (!composition_.empty() || key < Key::Back) return;
    replacing_ = false;
    if (key == Key::Backspace && caretIndex_ > 0) text_.erase(--caretIndex_, 1);
    if (key == Key::Delete) text_.erase(caretIndex_, 1);
    if (key == Key::Left && caretIndex_ > 0) --caretIndex_;
    if (key == Key::Right && caretIndex_ < text_.size()) ++caretIndex_;
    if (key == Key::Home) caretIndex_ = 0;
    if (key == Key::End) caretIndex_ = text_.size();
    ShowText();
}

std::u32string InputField::Admit(const std::string& typed) {
    if (std::exchange(replacing_, false)) SetText("");
    std::u32string admitted = DecodeUtf8(typed);
    std::erase_if(admitted, [](char32_t code) { return code < ' '; });
    const auto limit = static_cast<std::size_t>(characterLimit);
    // With a limit of 10 and 8 characters present, 2 more get in. The inner min keeps the unsigned
    // subtraction from wrapping when SetText has exceeded the limit.
    return limit > 0 ? admitted.substr(0, limit - std::min(limit, text_.size())) : admitted;
}

void InputField::ShowText() {
    const std::string shown = Text();
    label->SetText(shown);
    if (placeholder) placeholder->SetActive(shown.empty() && !focused_);
    editedAt_ = Time::UnscaledElapsed();

    RectTransform& line = label->GetRect();
    const float start = (line.Width() - label->Measure(shown)) * AlignedPoint(label->align).x;
    const float caretX = start + label->Measure(EncodeUtf8(text_.substr(0, caretIndex_) + composition_));
    if (caret) caret->GetRect().SetAnchoredX(caretX);
    const float slide = focused_ ? std::clamp(caretX, 0.0f, std::max(line.Width(), 0.0f)) - caretX : 0;
    line.SetAnchoredX(line.AnchoredPosition().x + slide - std::exchange(slide_, slide));
}

}  // namespace engine
