#pragma once

#include "engine/ui/fwd.h"
#include "game/core/engine.h"

namespace game {

class UIInventoryItem;

/// The achievement popup's summary of the running mission.
class UIMissionItem : public Component {
public:
    void Setting();

    Ref<Label> missionNameText;
    Ref<Label> missionClearText;
    Ref<Object> rewardFrame;
    Ref<UIInventoryItem> rewardItem;
    Ref<Label> rewardItemInformationText;
    FIELDS(missionNameText, missionClearText, rewardFrame, rewardItem, rewardItemInformationText)
};

}  // namespace game
