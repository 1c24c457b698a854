#include "engine/scene/input.h"
#include "game/dungeon/dungeon_manager.h"

namespace game {
namespace {

/// A development aid: the S key shakes the camera.
class CameraShakeTest : public Component {
public:
    float duration = 1;
    float strength = 1;
    int vibrato = 10;
    float randomness = 90;
    bool snapping = false;
    bool fadeOut = true;
    FIELDS(duration, strength, vibrato, randomness, snapping, fadeOut)

private:
    void OnUpdate() override {
#ifndef NDEBUG
        if (App().GetInput().WasKeyPressed(Key{'s'})) {
            DungeonManager::Instance().CameraShake(duration, strength, vibrato, randomness, snapping, fadeOut);
        }
#endif
    }
};

REGISTER_TYPE(CameraShakeTest, Component)

}  // namespace
}  // namespace game
