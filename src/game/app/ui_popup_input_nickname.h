#pragma once

#include <functional>
#include <string>

#include "engine/ui/fwd.h"
#include "game/server/protocol.h"
#include "game/ui/ui_popup.h"

namespace game {

/// Asks a connected player who has no nickname for one. Only a registered nickname closes it.
class UIPopupInputNickname : public UIPopupOf<UIPopupInputNickname> {
public:
    using UIPopup::Open;
    void Open(std::function<void()> onComplete);
    void CBButtonApply();

    Ref<InputField> inputField;
    Ref<Button> okButton;
    FIELDS(inputField, okButton)

private:
    void OnEnterStart() override;
    void OnEnterEnd() override;

    void Register(const std::string& nickname);
    void OnRegistered(const std::string& nickname, RTErrorCode code);
    void Refuse(std::string_view messageKey);
    void OnClosedAlertPopup();
};

}  // namespace game
