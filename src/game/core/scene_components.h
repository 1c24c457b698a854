#pragma once

#include "game/core/engine.h"

namespace game {

/// Hides its object when it starts, so that the object's other components are created first.
class StartToHide : public Component {
    void OnStart() override;
};

/// Sums the time for which its object has been shown.
class CheckShowHide : public Component {
public:
    float dt = 0;

private:
    void OnUpdate() override;
};

/// Marks a player's object.
class Player : public Component {};

/// Hides its object whenever that is enabled while the game server is not connected.
class OnlineObject : public Component {
    void OnEnable() override;
};

/// Hides the mouse cursor when it starts.
class TestCursor : public Component {
    void OnStart() override;
};

}  // namespace game
