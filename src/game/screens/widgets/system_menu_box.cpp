#include "game/screens/widgets/system_menu_box.h"

#include "engine/particles/particle_system.h"
#include "game/player/user_data_manager.h"
#include "game/server/rest_api.h"
#include "game/ui/ui_number.h"

namespace game {

REGISTER_TYPE(SystemMenuBox, Component)
REGISTER_TYPE(SystemMenuBoxPoint, SystemMenuBox)

void SystemMenuBox::ActiveUpdate(bool isBattleState) {
    const bool isUsable = useableOffline || RestAPI::Instance().IsConnected;
    GetObject()->SetActive(isUsable && (showBattleState || !isBattleState));
}

// Not a routine: the box may be hidden while it waits for the player's data, which would end one.
void SystemMenuBoxPoint::OnUpdate() {
    if (isListening_) return;
    UserDataManager& user = UserDataManager::Instance();
    if (!user.IsInitialized) return;

    isListening_ = true;
    user.onUpdateDiamond.Subscribe(this, &SystemMenuBoxPoint::UpdatePoint);
    lastPoint = user.Diamond();
    pointNumber->SetValue(lastPoint, /*withAnimate=*/false);
}

void SystemMenuBoxPoint::UpdatePoint(int newPoint) {
    pointNumber->SetValue(newPoint);
    lastPoint = newPoint;
}

}  // namespace game
