#pragma once

#include <functional>
#include <vector>

#include "engine/ui/fwd.h"
#include "game/ui/ui_popup.h"

namespace game {

/// One page of illustrated help. The game stands still while it is open, and only its own button closes it.
class UIPopupHelp : public UIPopupOf<UIPopupHelp> {
public:
    struct Page {
        /// A row of the help table.
        int id = 0;
        Ref<Object> popup;
        FIELDS(id, popup)
    };

    using UIPopup::Open;
    void Open(int popupId, std::function<void()> onClosed = {});
    void CBButtonClose() { Close(); }

    std::vector<Page> popups;
    FIELDS(popups)

private:
    void OnEnterStart() override;
    void OnEnterEnd() override;
    void OnExitEnd() override;

    /// Opened over the pause menu, it leaves the game frozen.
    bool wasPaused_ = false;
};

/// A row of the settings' help list. The template is /ui/guides/help_item.
class UIHelpItem : public Component {
public:
    void Setting(int id);
    void CBButtonClick();

    Ref<Label> titleText;
    int helpPopupId = 0;
    FIELDS(titleText, helpPopupId)
};

}  // namespace game
