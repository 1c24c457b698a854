#pragma once

#include "game/core/engine.h"

namespace engine {
class Camera;
}

namespace game {

/// Keeps the camera on its object looking exactly as the main camera does.
class FXCamera : public Component {
public:
    Ref<Camera> mainCamera;
    FIELDS(mainCamera)

private:
    void OnEnable() override;
    void OnDisable() override;
    void Follow();

    friend struct FXCameraSystem;
};

}  // namespace game
