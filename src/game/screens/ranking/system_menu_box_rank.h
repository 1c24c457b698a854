#pragma once

#include "engine/ui/fwd.h"
#include "game/screens/widgets/system_menu_box.h"

namespace game {

class UIImageGroup;

/// The way to the ranking popup, showing the player's place once there is one.
class SystemMenuBoxRank : public SystemMenuBox {
public:
    /// Nothing for a player without a place.
    void UpdateMyRank(int myRank);

    Ref<Label> myRankText;
    Ref<UIImageGroup> topImageGroup;
    FIELDS(myRankText, topImageGroup)

private:
    void OnCreate() override;
    void OnEnable() override;
};

}  // namespace game
