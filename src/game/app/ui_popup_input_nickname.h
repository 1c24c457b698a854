#pragma once

#include "game/ui/ui_popup.h"

namespace game {

/// Asks a connected player who has no nickname for one.
class UIPopupInputNickname : public UIPopupOf<UIPopupInputNickname> {
public:
    using UIPopup::Open;
    void Open(std::function<void()> onComplete);

    Ref<Button> okButton;
};

}  // namespace game
