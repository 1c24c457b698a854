/*
 * Loads the first scene: the one that the settings name, or else the logo.
 */
#include "game/app/boot.h"

#include "engine/scene/application.h"
#include "engine/scene/scenes.h"

namespace game {

void Boot() {
    const engine::Value* chosen = engine::App().Options().settings.Find(kFirstSceneSetting);
    engine::App().GetScenes().Load(chosen ? chosen->AsString() : kLogoScene);
}

}  // namespace game
