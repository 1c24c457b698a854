#include "game/core/time_manager.h"

namespace game {

REGISTER_TYPE(TimeManager, Component)

void TimeManager::OnUpdate() {
    deltaCooltime = Time::Delta() * scaleCooltime;
}

}  // namespace game
