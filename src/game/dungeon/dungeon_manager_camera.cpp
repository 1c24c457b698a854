/*
 * Chooses the view by moving camera priorities up and down, and converts points between the world,
 * the screen and the canvases. Phase and action cameras come from the scene's list by kind, while
 * the heroes' cameras sit in a map of their own; the first hero's camera is in both. Code that
 * lowers cameras has to mind that overlap. The rest shakes the live camera, finds the ground under
 * a point and shows the targeting arrow.
 */
#include <algorithm>

#include "engine/camera/camera_brain.h"
#include "engine/camera/target_group.h"
#include "engine/camera/virtual_camera.h"
#include "engine/physics/raycast.h"
#include "engine/render/camera.h"
#include "engine/tween/tween.h"
#include "engine/ui/rect_transform.h"
#include "game/battle/battle_character.h"
#include "game/battle/battle_spot.h"
#include "game/dungeon/arrow_renderer.h"
#include "game/dungeon/dungeon_manager.h"

namespace game {
namespace {

constexpr int kActionCameraPriority = 3;
constexpr float kGroupTurnTime = 0.5f;
constexpr float kGroundProbeHeight = 10;
constexpr float kHoverHeight = 0.4f;

}  // namespace

// Throws rather than returning null, so callers use the result without a test.
Ref<VirtualCamera> DungeonManager::GetCMCamera(CMCameraKind kind) const {
    const auto found = std::ranges::find(cameras, kind, &CMCamera::kind);
    if (found == cameras.end()) throw Error("the scene has no camera of the kind " + EnumName(kind));
    return found->camera;
}

void DungeonManager::SetCameraPriority(CMCameraKind kind, int priority) {
    for (const CMCamera& entry : cameras)
        entry.camera->priority = entry.kind == kind ? priority : kLoweredCameraPriority;
    // Without this, a hero camera left at its turn priority of 2 would go on competing with the
    // chosen one.
    for (const auto& entry : characterCameras) entry.second->priority = kLoweredCameraPriority;
}

void DungeonManager::SetAllCameraPriorityZero() {
    for (const CMCamera& entry : cameras) {
        // The Character camera is also the first hero's turn camera. BeginTurn raises it just
        // before calling this, so lowering it here would lose that hero's view.
        if (entry.kind != CMCameraKind::Character) entry.camera->priority = kLoweredCameraPriority;
    }
}

void DungeonManager::SetActionCamera(Ref<Transform> follow, Ref<Transform> lookat) {
    VirtualCamera& camera = *GetCMCamera(CMCameraKind::Action);
    camera.follow = follow;
    camera.lookAt = lookat;
    // Stays up until HideActionCamera, SetCameraPriority for another kind or
    // SetAllCameraPriorityZero lowers it.
    camera.priority = kActionCameraPriority;
}

void DungeonManager::HideActionCamera() {
    GetCMCamera(CMCameraKind::Action)->priority = kLoweredCameraPriority;
}

void DungeonManager::SetCameraBrain(bool enabled) {
    mainCamera->GetComponent<CameraBrain>()->SetEnabled(enabled);
}

void DungeonManager::TurnCamerasToSpot() {
    // Turns the group, not a camera, and returns at once while the tween runs on.
    tween::Rotate(targetGroup->GetTransform(), nowBattleSpot->GetTransform()->Rotation(), kGroupTurnTime);
}

void DungeonManager::ApplySpotCameraOffset() {
    for (const auto& entry : characterCameras) entry.second->followOffset = nowBattleSpot->characterCameraOffset;
}

void DungeonManager::CameraShake(float duration, float strength, int vibrato, float randomness, bool snapping,
                                 bool fadeOut) {
    // The camera that is live now keeps the shake to its end, even if another takes over
    // meanwhile.
    const Ref<VirtualCamera> live = mainCamera->GetComponent<CameraBrain>()->ActiveVirtualCamera();
    const Ref<CameraOffset> offset = live ? live->GetComponentInChildren<CameraOffset>() : nullptr;
    if (!offset) return;

    const Ref<Transform> shake = mainCamera->GetTransform()->Find("Shake");
    const auto follow = [offset, shake] {
        // The camera can be destroyed while the tween still runs, hence the test on every update.
        if (offset) offset->offset = shake->LocalPosition();
    };
    // The tween moves a helper transform, and its position is copied into the camera's offset. The
    // copy on completion carries over the resting place, so no remainder of the shake is left.
    tween::ShakePosition(shake, duration, strength, vibrato, randomness, snapping, fadeOut)
        .OnUpdate(follow)
        .OnComplete(follow);
}

Vec3 DungeonManager::WorldToUIPoint(Vec3 worldPoint) const {
    // Viewport coordinates are the common ground of the two cameras: what is in the middle of the
    // main view lands in the middle of the hand camera's view.
    return handCamera->ViewportToWorldPoint(mainCamera->WorldToViewportPoint(worldPoint));
}

Vec3 DungeonManager::WorldToCanvasPoint(Vec3 worldPoint, Ref<RectTransform> rectParent, Ref<Camera> useCamera) const {
    const Vec3 screen = (useCamera ? useCamera : mainCamera)->WorldToScreenPoint(worldPoint);
    // A negative z means the point is behind the camera, where projection mirrors it, so the signs
    // are turned: (300, 200) becomes (-300, -200).
    return ScreenToCanvasPoint(screen.z < 0 ? -screen.XY() : screen.XY(), rectParent);
}

Vec3 DungeonManager::ScreenToCanvasPoint(Vec2 screenPoint, Ref<RectTransform> rectParent) const {
    return ToVec3(rectParent->ScreenToLocal(screenPoint));
}

// Only the ground counts: a character who stands on the spot already must not lift the next one onto its head.
Vec3 DungeonManager::PositionToGroundPosition(Vec3 pos, bool isSkyMOS) {
    // Starts 10 above the point, so ground up to that much higher is still found. A miss returns
    // the zero vector, not pos. Over ground at height 2, a flyer is put at 2.4.
    const auto hit = Raycast({pos + Vec3::Up() * kGroundProbeHeight, Vec3::Down()}, kUnlimited, {Layer::Ground});
    if (!hit) return Vec3::Zero();
    return hit->point + Vec3::Up() * (isSkyMOS ? kHoverHeight : 0);
}

void DungeonManager::ShowArrow(Vec3 start, Vec3 end) {
    arrowRenderer->GetObject()->SetActive(true);
    arrowRenderer->SetPositions(start, end);
}

void DungeonManager::HideArrow() {
    arrowRenderer->GetObject()->SetActive(false);
}

}  // namespace game
