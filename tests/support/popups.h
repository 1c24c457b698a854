#pragma once

#include "engine/ui/label.h"
#include "game/ui/ui_popup_alert_box.h"
#include "support/world_test.h"

namespace game {

/// These wait for the popup's animation to end, and tell whether it did.
inline bool IsShown(Ref<UIPopup> popup) {
    return WorldTest::RunUntil([popup] { return popup->state == UIPopup::State::EnterEnd; }, 15);
}
inline bool IsGone(Ref<UIPopup> popup) {
    return WorldTest::RunUntil([popup] { return popup->state == UIPopup::State::ExitEnd; }, 15);
}

/// The popup, once it is fully shown.
template <class T>
Ref<T> Shown() {
    if (!WorldTest::RunUntil([] { return T::Popup() && T::Popup()->state == UIPopup::State::EnterEnd; })) {
        throw Error(TypeName(typeid(T)) + " was not shown");
    }
    return T::Popup();
}

inline std::string AlertText() {
    return Shown<UIPopupAlertBox>()->messageText->Text();
}

template <class T>
std::vector<Ref<T>> AllUnder(Ref<Component> parent) {
    return parent->GetObject()->GetComponentsInChildren<T>();
}

}  // namespace game
