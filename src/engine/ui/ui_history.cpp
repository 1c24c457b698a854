/*
 * Finds elements by name and drives their animations and the back key from two application
 * systems. `UIElement` itself fills the three lists: on creation, on opening with history and on
 * starting to move.
 */
#include "engine/ui/ui_history.h"

#include "engine/scene/application.h"
#include "engine/scene/input.h"

namespace engine {

UIHistory& UIHistory::Get() {
    return App().Service<UIHistory>();
}

UIHistory::UIHistory() {
    App().AddSystem(Phase::Input, [this] {
        if (App().GetInput().WasKeyPressed(Key::Back)) Back();
    });
    App().AddSystem(Phase::Tweens, [this] { Animate(); });
}

Ref<UIElement> UIHistory::Find(std::string_view name, std::string_view category) const {
    // Elements stand in order of creation, so the earliest match wins.
    for (const Ref<UIElement> element : elements_) {
        if (element && element->name == name && (category.empty() || element->category == category)) return element;
    }
    return nullptr;
}

void UIHistory::Show(std::string_view name, std::string_view category) {
    if (const Ref<UIElement> element = Find(name, category)) element->Show();
}

void UIHistory::Hide(std::string_view name, std::string_view category) {
    if (const Ref<UIElement> element = Find(name, category)) element->Hide();
}

void UIHistory::Back() {
    // Destroyed elements go first, so that the last entry can be dereferenced. `Hide` then takes
    // the element out of the history itself.
    std::erase(history_, Ref<UIElement>());
    if (!IsBackDisabled() && !history_.empty() && history_.back()->closesOnBack) history_.back()->Hide();
}

Ref<UIElement> UIHistory::Top() const {
    const auto found = std::find_if(history_.rbegin(), history_.rend(), [](auto element) { return bool(element); });
    return found == history_.rend() ? nullptr : *found;
}

void UIHistory::Animate() {
    std::erase_if(moving_, [](Ref<UIElement> element) { return !element || !element->IsMoving(); });
    // By index, because the events of one element may set others moving.
    for (std::size_t i = 0, count = moving_.size(); i < count; ++i) {
        // The count was taken before the loop, so elements added now wait for the next frame. The
        // state is checked again because an earlier element's events may have finished this one.
        if (const Ref<UIElement> element = moving_[i]; element && element->IsMoving())
            element->Advance(Time::UnscaledDelta());
    }
}

}  // namespace engine
