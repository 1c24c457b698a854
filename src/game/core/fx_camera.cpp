#include "game/core/fx_camera.h"

#include "engine/render/camera.h"
#include "engine/scene/roster.h"

namespace game {

REGISTER_TYPE(FXCamera, Component)

/// The virtual cameras move the main one after the late callbacks, so following it there would lag by a frame.
struct FXCameraSystem {
    static constexpr int kAfterVirtualCameras = 100;

    FXCameraSystem() {
        App().AddSystem(
            Phase::Cameras, [] { Roster<FXCamera>::Get().ForEach([](FXCamera& camera) { camera.Follow(); }); },
            kAfterVirtualCameras);
    }
};

void FXCamera::OnEnable() {
    App().Service<FXCameraSystem>();
    Roster<FXCamera>::Get().Add(this);
}

void FXCamera::OnDisable() {
    Roster<FXCamera>::Get().Remove(this);
}

void FXCamera::Follow() {
    if (!mainCamera) return;
    GetComponent<Camera>()->fieldOfView = mainCamera->fieldOfView;
    GetTransform()->SetPosition(mainCamera->GetTransform()->Position());
    GetTransform()->SetRotation(mainCamera->GetTransform()->Rotation());
}

}  // namespace game
