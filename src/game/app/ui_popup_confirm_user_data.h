#pragma once

#include <functional>
#include <vector>

#include "engine/ui/fwd.h"
#include "game/server/rt_records.h"
#include "game/ui/ui_popup.h"

namespace game {

/// The title's question when the server already holds a save for this device: go on with it, or start afresh.
class UIPopupConfirmUserData : public UIPopup {
public:
    struct Social {
        RTUserKind kind = RTUserKind::None;
        /// Lit when the player has an account of that kind.
        Ref<Image> iconImage;
        FIELDS(kind, iconImage)
    };

    static Ref<UIPopupConfirmUserData> Popup();

    using UIPopup::Open;
    /// `onClosed` hears true to continue with the server's data. The popup stays until its caller closes it.
    void Open(const ServerDataPlayer& playerData, std::function<void(bool)> onClosed);

    void CBButtonContinue();
    void CBButtonReset();

    Ref<Label> userTitleText;
    Ref<Label> userInfoText;
    Ref<Label> lastLoginText;
    std::vector<Social> socials;
    Ref<Button> continueButton;
    FIELDS(userTitleText, userInfoText, lastLoginText, socials, continueButton)

private:
    void OnCreate() override;

    std::function<void(bool)> onClosed_;
};

}  // namespace game
