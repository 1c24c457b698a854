#pragma once

#include <functional>
#include <vector>

#include "engine/ui/fwd.h"
#include "game/server/rt_records.h"
#include "game/ui/ui_popup.h"

namespace game {

class UIImageGroup;

class UISeasonRewardBox : public Component {
public:
    void Settng(int chestBoxId);

    Ref<UIImageGroup> imageGroup;
    Ref<Label> nameText;
    FIELDS(imageGroup, nameText)
};

/// Announces the boxes that a finished season paid. The caller has already added them.
class UIPopupConfirmSeasonReward : public UIPopupOf<UIPopupConfirmSeasonReward> {
public:
    using UIPopup::Open;
    void Open(const RTCheckSeasonResult::SeasonData& seasonData, std::function<void()> onClosed);

    Ref<Label> seasonTitleText;
    Ref<Label> rankText;
    std::vector<Ref<UISeasonRewardBox>> boxes;
    Ref<Button> closeButton;
    FIELDS(seasonTitleText, rankText, boxes, closeButton)
};

}  // namespace game
