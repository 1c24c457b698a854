/*
 * Four of these components place, shade, turn or blink an object on their own, while the touch
 * component reports gestures to callbacks. Its update first carries on the gesture in progress and
 * then reads new input, with one state passing between the two. Cameras left empty are filled with
 * the main camera on first use and kept.
 */
#include "game/battle/figure_components.h"

#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/input.h"

namespace game {
namespace {

constexpr const char* kBlinkRoutine = "Blink";
constexpr float kTouchReach = 100;
constexpr float kDragDepth = 10;

}  // namespace

REGISTER_TYPE(BattleCharacterSpriteShadow, Component)
REGISTER_TYPE(PlanarShadow, Component)
REGISTER_TYPE(SpriteBillboarder, Component, Billboard)
REGISTER_TYPE(ObjectBlink, Component)
REGISTER_TYPE(BattleCharacterTouch, Component)

void BattleCharacterSpriteShadow::Setting(Ref<Transform> target) {
    targetTransform = target;
    // Places the shadow at once, without waiting for the next update.
    OnLateUpdate();
}

void BattleCharacterSpriteShadow::OnLateUpdate() {
    // A figure that has warped away has no size, and so no place to put anything.
    if (!targetTransform || targetTransform->LocalScale().x == 0) return;
    const Vec3 feet = targetTransform->Position();
    GetTransform()->SetPosition({feet.x, height, feet.z});
}

void PlanarShadow::OnStart() {
    // The height is handed over once, so a later change to the field does not reach the material.
    if (const Ref<MeshRenderer> renderer = GetComponent<MeshRenderer>()) renderer->material.planeHeight = planeHeight;
}

void SpriteBillboarder::Billboard() {
    if (!useCamera) useCamera = Camera::Main();
    if (!useCamera || !useCamera->GetObject()->IsActiveInHierarchy()) return;

    struct Pose {
        Transform* child;
        Vec3 position;
        Quat rotation;
    };
    // Turning the parent would carry its children along, so their world poses are taken before the
    // turn and put back after it.
    std::vector<Pose> kept;
    if (notApplyChild) {
        for (Transform* child : GetTransform()->Children())
            kept.push_back({child, child->Position(), child->Rotation()});
    }
    GetTransform()->SetRotation(
        Quat::LookRotation(useCamera->GetTransform()->Forward() * (toCameraForward ? 1.0f : -1.0f)));
    for (const auto& [child, position, rotation] : kept) {
        child->SetPosition(position);
        child->SetRotation(rotation);
    }
}

void SpriteBillboarder::OnStart() {
    if (refreshType == RefreshType::AtFirstFrame) Billboard();
}

void SpriteBillboarder::OnEnable() {
    if (refreshType == RefreshType::WhenEnabled) Billboard();
}

void SpriteBillboarder::OnLateUpdate() {
    if (refreshType == RefreshType::EveryFrame) Billboard();
}

void ObjectBlink::OnCreate() {
    // Must be read before the first blink, which can set the scale to zero.
    oriScale = GetTransform()->LocalScale();
}

void ObjectBlink::OnEnable() {
    StartRoutine(Blink(), kBlinkRoutine);
}

void ObjectBlink::OnDisable() {
    // The scale stays as it is, so an object disabled while hidden remains at zero size until
    // blinking starts again.
    StopRoutine(kBlinkRoutine);
}

Routine ObjectBlink::Blink() {
    for (bool shown = true;; shown = !shown) {
        GetTransform()->SetLocalScale(shown ? oriScale : Vec3::Zero());
        co_await WaitSeconds(blinkTime);
    }
}

void BattleCharacterTouch::OnUpdate() {
    if (!UseCamera) UseCamera = Camera::Main();
    if (!IsRunning || !UseCamera) return;
    // Runs ahead of the new input, so a long press told here has already reset the state and
    // cannot become a drag in the same frame.
    Continue();

    const Input& input = App().GetInput();
    if (input.WasPointerPressed() && coll->Raycast(UseCamera->ScreenPointToRay(input.PointerPosition()), kTouchReach)) {
        state = State::Touching;
        touchTimer = 0;
        Tell(OnTouchStart);
    } else if (input.IsPointerHeld() && state == State::Touching && IsDrag) {
        // No movement is needed: with IsDrag set, the first held frame after the press starts the
        // drag.
        state = State::Draging;
        initPosition = GetTransform()->Position();
        dragScreenPoint = PointerInWorld();
        Tell(OnDragStarted);
    } else if (input.WasPointerReleased()) {
        LetGo();
    }
}

void BattleCharacterTouch::Continue() {
    if (state == State::Draging && App().GetInput().IsPointerHeld()) {
        const Vec3 way = PointerInWorld() - dragScreenPoint;
        // Offsets count from the start of the drag, so errors do not add up. Pointer height
        // becomes depth, doubled: a way of (1, 0.5) moves the object 1 in x and 1 in z.
        GetTransform()->SetPosition(initPosition + Vec3{way.x, 0, 2 * way.y});
        Tell(OnDraging);
    } else if (state == State::Touching) {
        touchTimer += Time::Delta();
        if (!IsLongTouch || touchTimer < LongTouchTime || !OnLongTouched) return;
        state = State::None;
        Tell(OnLongTouched);
    }
}

void BattleCharacterTouch::LetGo() {
    const State was = std::exchange(state, State::None);
    if (was == State::Touching && IsShortTouch && touchTimer <= ShortTouchTime) Tell(OnShortTouched);
    // A release after a long press finds the state None and is told as OnTouchEnded too.
    Tell(was == State::Draging ? OnDragEnded : OnTouchEnded);
}

Vec3 BattleCharacterTouch::PointerInWorld() const {
    const Vec2 pointer = App().GetInput().PointerPosition();
    return UseCamera->ScreenToWorldPoint({pointer.x, pointer.y, kDragDepth});
}

void BattleCharacterTouch::Tell(const Callback& callback) const {
    if (callback) callback(GetObject());
}

}  // namespace game
