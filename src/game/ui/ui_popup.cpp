/*
 * Drives a popup through the four animation events of its element. `Open` and `Close` only ask the
 * element to show or hide; the handlers then set `state`, bring the background in and out, and
 * push and pop the dungeon's state.
 */
#include "game/ui/ui_popup.h"

#include "engine/render/camera.h"
#include "game/dungeon/dungeon_manager.h"

namespace game {

REGISTER_TYPE(UIPopup, Component, Open, Close)

void CloseEveryPopup() {
    // The loop below relies on `Hide` taking an element off the top of the history; otherwise it
    // would not end.
    UIHistory::Get().EnableBackByForce();
    while (const Ref<UIElement> top = UIHistory::Get().Top()) top->Hide();
}

Ref<UIPopup> UIPopup::Find(std::string_view elementName, std::string_view category) {
    const auto element = UIHistory::Get().Find(elementName, category);
    return element ? element->GetComponent<UIPopup>() : nullptr;
}

std::string UIPopup::ElementNameOf(const std::type_info& type) {
    // The first two characters are dropped unchecked, so a popup class must have a name that
    // begins with "UI" for `Find` to match its element.
    return TypeName(type).substr(std::string_view("UI").size());
}

void UIPopup::Validate() {
    if (!GetComponent<UIElement>()) throw Error("a popup needs a UIElement on its object: base it on /ui/kit/popup");
}

void UIPopup::OnCreate() {
    const auto element = GetComponent<UIElement>();
    element->onEnterStart.Subscribe(this, &UIPopup::OnEnterStart);
    element->onEnterEnd.Subscribe(this, &UIPopup::OnEnterEnd);
    element->onExitStart.Subscribe(this, &UIPopup::OnExitStart);
    element->onExitEnd.Subscribe(this, &UIPopup::OnExitEnd);
    state = State::None;
}

Ref<UIPopup> UIPopup::Open() {
    GetComponent<UIElement>()->ShowWithHistory();
    return this;
}

void UIPopup::Close() {
    GetComponent<UIElement>()->Hide();
}

Routine UIPopup::WaitExitEndRoutine() {
    // A popup that has never been opened is in `None`, so a waiter stays until it has been opened
    // and closed.
    co_await WaitUntil([this] { return state == State::ExitEnd; });
}

void UIPopup::OnEnterStart() {
    if (UseBackspace()) UIHistory::Get().Show(backgroundElementName, kPopupCategory);
    state = State::EnterStart;
    // Remembered, so that the pop matches the push even if `usePushPopupState` changes while the
    // popup is up.
    hasPushedState_ = usePushPopupState && DungeonManager::IsInstance();
    if (hasPushedState_) DungeonManager::Instance().PushState(DungeonManager::State::Popup);
}

void UIPopup::OnEnterEnd() {
    state = State::EnterEnd;
    // The camera goes off only after the enter animation and comes back before the exit one, so
    // the dungeon is still drawn behind a moving popup.
    ShowDungeon(false);
}

void UIPopup::OnExitStart() {
    if (UseBackspace()) UIHistory::Get().Hide(backgroundElementName, kPopupCategory);
    state = State::ExitStart;
    ShowDungeon(true);
}

void UIPopup::OnExitEnd() {
    state = State::ExitEnd;
    // A popup that was opened before the world existed has pushed nothing, and must not pop someone else's state.
    if (std::exchange(hasPushedState_, false) && DungeonManager::IsInstance()) {
        DungeonManager::Instance().PopState(DungeonManager::State::Popup);
    }
    // Called through a copy, since the callback may replace `onEnd` while it runs.
    if (const auto callback = onEnd) callback();
}

void UIPopup::ShowDungeon(bool isShown) const {
    if (UseBackspace() || !usePushPopupState || !DungeonManager::IsInstance()) return;
    DungeonManager::Instance().mainCamera->GetObject()->SetActive(isShown);
}

}  // namespace game
