#pragma once

#include <vector>

#include "engine/ui/fwd.h"
#include "game/server/protocol.h"
#include "game/ui/ui_popup.h"

namespace game {

/// Signs in as the player whom an outside account belongs to, and reloads the game with that player's save.
class UIPopupSocialLogin : public UIPopupOf<UIPopupSocialLogin> {
public:
    struct SocialButton {
        RTUserKind kind = RTUserKind::None;
        Ref<Button> button;
        FIELDS(kind, button)
    };

    void CBButtonSocialLogin(Ref<Button> button);

    std::vector<SocialButton> socialButtons;
    FIELDS(socialButtons)

private:
    void OnEnterStart() override;
    Routine SocialLoginRoutine(RTUserKind kind);
};

}  // namespace game
