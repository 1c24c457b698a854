/*
 * Each step picks the virtual camera to follow, moves a damped pose towards the one it asks for,
 * and writes the result to this object's transform and `Camera`. `livePose_` is the damped pose of
 * the current shot and `blendFrom_` the picture at the last switch. `shown_` is the mix of the
 * two, so a switch in the middle of a blend starts from what is on screen.
 */
#include "engine/camera/camera_brain.h"

#include "engine/camera/camera_system.h"
#include "engine/render/camera.h"

namespace engine {
namespace {

/// A damped shot makes up all but a twentieth of its lag in `damping` seconds.
constexpr float kCatchUpRate = 3;

CameraPose Mix(const CameraPose& from, const CameraPose& to, float t) {
    // Only the direction is kept, so that the horizon stays level.
    const Vec3 forward = Slerp(from.rotation, to.rotation, t) * Vec3::Forward();
    return {Lerp(from.position, to.position, t), Quat::LookRotation(forward),
            Lerp(from.fieldOfView, to.fieldOfView, t)};
}

}  // namespace

Ref<VirtualCamera> CameraBrain::ActiveVirtualCamera() const {
    // The live camera is the one to beat, and the strict comparison below keeps an equal from
    // replacing it.
    Ref<VirtualCamera> best = live_ && live_->IsActiveAndEnabled() ? live_ : nullptr;
    CameraSystem::Get().cameras.ForEach([&](VirtualCamera& camera) {
        if (!best || camera.priority > best->priority) best = &camera;
    });
    return best;
}

void CameraBrain::OnEnable() {
    CameraSystem::Get().brains.Add(this);
    // Makes the next `Step` go through `SwitchTo` even if the camera is the same.
    hasPicture_ = false;
}

void CameraBrain::OnDisable() {
    CameraSystem::Get().brains.Remove(this);
}

void CameraBrain::Step(float seconds) {
    const Ref<VirtualCamera> active = ActiveVirtualCamera();
    if (!active) return;
    Camera& camera = *GetComponent<Camera>();
    if (active != live_ || !hasPicture_) SwitchTo(active, camera.Aspect());

    // The exponential makes the catch-up independent of the frame rate: with a damping of 0.5,
    // half a second leaves e^-3, about 5%, of the lag to a resting target, whether in one step or
    // thirty. Zero damping would divide by zero, so it follows at once.
    const float catchUp = live_->damping > 0 ? 1 - std::exp(-kCatchUpRate * seconds / live_->damping) : 1;
    livePose_ = Mix(livePose_, live_->DesiredPose(camera.Aspect()), catchUp);
    blendElapsed_ += seconds;
    // A cut has length 0 and so never counts as blending, which also keeps the division from
    // meeting a zero.
    shown_ = IsBlending() ? Mix(blendFrom_, livePose_, SmoothStep(blendElapsed_ / blendLength_)) : livePose_;

    const Ref<CameraOffset> shift = live_->GetComponentInChildren<CameraOffset>();
    // The offset is added to the transform alone. Kept out of `shown_`, it cannot leak into the
    // start of the next blend.
    GetTransform()->SetPosition(shown_.position + shown_.rotation * (shift ? shift->offset : Vec3{}));
    GetTransform()->SetRotation(shown_.rotation);
    camera.fieldOfView = shown_.fieldOfView;
}

void CameraBrain::SwitchTo(Ref<VirtualCamera> camera, float aspect) {
    // Clears the offset of the camera being left, so that it does not come back with an old one.
    if (const Ref<CameraOffset> shift = live_ ? live_->GetComponentInChildren<CameraOffset>() : nullptr) {
        shift->offset = {};
    }
    live_ = camera;
    livePose_ = camera->DesiredPose(aspect);
    blendFrom_ = shown_;
    blendElapsed_ = 0;
    // `exchange` yields the flag's old value: the first picture after enabling is a cut, and later
    // switches blend, by the new camera's own time if it has one.
    blendLength_ = std::exchange(hasPicture_, true) ? camera->blendTime.value_or(blendTime) : 0;
}

REGISTER_TYPE(CameraBrain, Component)

}  // namespace engine
