/*
 * Registers small scene components and implements their reactions to the engine's start, enable
 * and update callbacks. They share no state and don't call one another; Player is registered too,
 * with no callback of its own.
 */
#include "game/core/scene_components.h"

#include "engine/render/screen.h"
#include "game/server/rest_api.h"

namespace game {

REGISTER_TYPE(StartToHide, Component)
REGISTER_TYPE(CheckShowHide, Component)
REGISTER_TYPE(Player, Component)
REGISTER_TYPE(OnlineObject, Component)
REGISTER_TYPE(TestCursor, Component)

void StartToHide::OnStart() {
    GetObject()->SetActive(false);
}

void CheckShowHide::OnUpdate() {
    dt += Time::Delta();
}

void OnlineObject::OnEnable() {
    if (!RestAPI::Instance().IsConnected) GetObject()->SetActive(false);
}

void TestCursor::OnStart() {
    Screen::Get().cursorVisible = false;
}

}  // namespace game
