#pragma once

#include <functional>

#include "engine/ui/fwd.h"
#include "game/gamedata/enum_data.h"
#include "game/ui/ui_popup.h"

namespace game {

class UIImageGroup;

/// Tells what lies behind a portal, and asks whether to go.
class UIPopupEnterSubDungeon : public UIPopupOf<UIPopupEnterSubDungeon> {
public:
    using UIPopup::Open;
    /// `onEnter` hears once whether the party goes. A step back counts as staying.
    void Open(EnumDataDungeonKind dungeonKind, std::function<void(bool)> onEnter);
    void CBButtonEnter(bool isEnter);

    Ref<Label> nameText;
    Ref<Label> informationText;
    Ref<UIImageGroup> dungeonAttrImageGroup;
    Ref<Label> penaltyText;
    Ref<Label> bonusText;
    Ref<Button> enterButton;
    Ref<Button> cancelButton;
    FIELDS(nameText, informationText, dungeonAttrImageGroup, penaltyText, bonusText, enterButton, cancelButton)

private:
    void OnExitStart() override;

    std::function<void(bool)> onEnter_;
};

}  // namespace game
