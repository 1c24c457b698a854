#include "game/app/boot.h"

#include "engine/scene/application.h"
#include "engine/scene/scenes.h"

namespace game {

void Boot() {
    engine::App().GetScenes().Load(kLogoScene);
}

}  // namespace game
