/*
 * Ties a page to the element that it sits on: showing goes through the element, whose enter and
 * exit events call back into the page. The shared background comes and goes as those animations
 * start, not as they end.
 */
#include "game/ui/ui_page.h"

#include "engine/ui/ui_history.h"

namespace game {
namespace {

constexpr const char* kBackground = "PageBackground";
constexpr const char* kPageCategory = "Pelltwig";

}  // namespace

REGISTER_TYPE(UIPage, Component)

void UIPage::OnCreate() {
    const auto element = GetComponent<UIElement>();
    element->onEnterStart.Subscribe(this, &UIPage::OnEnterStart);
    element->onEnterEnd.Subscribe(this, &UIPage::OnEnterEnd);
    element->onExitStart.Subscribe(this, &UIPage::OnExitStart);
    element->onExitEnd.Subscribe(this, &UIPage::OnExitEnd);
}

Ref<UIPage> UIPage::Show(bool isInstantOpen, std::function<void()> onClosed) {
    onClosed_ = std::move(onClosed);
    GetComponent<UIElement>()->ShowWithHistory(isInstantOpen);
    return this;
}

void UIPage::OnEnterStart() {
    if (useBackspace) UIHistory::Get().Show(kBackground, kPageCategory);
}

void UIPage::OnExitStart() {
    if (useBackspace) UIHistory::Get().Hide(kBackground, kPageCategory);
    // Taken out before it runs, so a callback that shows this page again can store a new one
    // without losing it.
    if (const auto onClosed = std::exchange(onClosed_, {})) onClosed();
}

}  // namespace game
