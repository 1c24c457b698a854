/*
 * Turns a tap into a named sound and an event, unless the button is not interactable, and offers
 * content two handlers that act on the shared UI history.
 */
#include "engine/ui/button.h"

#include "engine/audio/audio.h"
#include "engine/ui/ui_history.h"

namespace engine {

REGISTER_TYPE(Button, Control, Click, Back, OpenElement)

void Button::Click() {
    if (!interactable) return;
    Audio::PlayNamed(sound);
    onClick.Raise(this);
}

void Button::Back() {
    UIHistory::Get().Back();
}

void Button::OpenElement(const std::string& name) {
    const Ref<UIElement> element = UIHistory::Get().Find(name);
    if (!element) throw Error("no element named '" + name + "' is loaded");
    element->ShowWithHistory();
}

}  // namespace engine
