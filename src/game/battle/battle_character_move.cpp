/*
 * Moves a battle character: walks to a place, searches for a target, short steps, warps and root
 * motion. Move and Search share walk_, so starting one stops the other, and both routines switch
 * the nav agent on for the way and off on arrival. A walk begun by Move ends in a short tween onto
 * the exact place, which is also stored in savePosition and saveRotation for later returns.
 * OnUpdate translates the agent's velocity into the walking animation and turns the figure towards
 * its target.
 */
#include <algorithm>

#include "engine/animation/animator.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/nav_agent.h"
#include "game/battle/battle_character.h"
#include "game/battle/battle_character_display.h"
#include "game/core/fx_helper.h"
#include "game/core/voice_pack.h"
#include "game/gamedata/game_data_manager.h"

namespace game {
namespace {

constexpr const char* kRootMotionTag = "CustomAction";
constexpr float kArrivalDistance = 1;
constexpr float kSettleTime = 0.1f;
constexpr float kStepTime = 0.3f;
constexpr float kPaceDampTime = 0.2f;
constexpr float kFindPause = 1;
constexpr float kWarpReturnTime = 0.1f;

}  // namespace

void BattleCharacter::OnUpdate() {
    if (!agent) return;
    const Vec3 velocity = agent->Velocity();
    // Height is ignored and the sum is capped at 1: a velocity of (0.3, 5, -0.4) gives 0.7, and
    // (2, 0, 1) gives 1.
    const float pace = std::min(std::abs(velocity.x) + std::abs(velocity.z), 1.0f);
    animator->SetFloat("InputMagnitude", pace, kPaceDampTime, Time::Delta());
    if (!targetTransform) return;

    Transform& transform = *GetTransform();
    const Vec3 way = targetTransform->Position() - transform.Position();
    Vec3 facing = transform.EulerAngles();
    // Replaces the yaw and keeps the other two angles, so a higher or lower target does not tilt
    // the figure. A target straight along +x gives 90 degrees.
    facing.y = std::atan2(way.x, way.z) * kRadiansToDegrees;
    // Covers a share of the remaining angle each frame, about 2% at 0.02 seconds, so the turn
    // slows down as it nears the target.
    transform.SetRotation(Slerp(transform.Rotation(), Quat::Euler(facing), Time::Delta()));
}

void BattleCharacter::Move(Vec3 position, Quat rotation, Callback onMoveEnd) {
    // Whoever waits for a walk that this one replaces hears of this one's end.
    if (onMoveEnd) onMoveEnd_.push_back(std::move(onMoveEnd));
    walk_.Stop();
    // The settling tween runs apart from the routine, so stopping walk_ alone would let it pull
    // the figure to the old place.
    step_.Kill();
    walk_ = StartRoutine(MoveRoutine(position, rotation));
}

Routine BattleCharacter::MoveRoutine(Vec3 position, Quat rotation) {
    state = State::Moving;
    // Both conditions must be met: at a distance of 0.8 with the agent still gliding, the walk
    // goes on. A figure that already stands still nearby skips the loop and is just tweened into
    // place.
    while (Distance(GetTransform()->Position(), position) > kArrivalDistance || agent->Velocity() != Vec3::Zero()) {
        agent->SetEnabled(true);
        agent->SetDestination(position);
        co_await NextFrame();
    }
    // Switched off before the tween, so that agent and tween do not both drive the transform.
    agent->SetEnabled(false);
    savePosition = position;
    saveRotation = rotation;
    tween::Rotate(GetTransform(), rotation, kSettleTime);
    step_ = tween::Move(GetTransform(), position, kSettleTime);
    co_await step_;

    // The list is emptied before the calls, so a callback that starts another Move adds its own
    // callback to a fresh list and not to the one being looped over.
    for (const Callback& onMoveEnd : std::exchange(onMoveEnd_, {})) onMoveEnd(this);
}

// Whoever waits in onMoveEnd_ is dropped without being called, unlike in Move, where they carry
// over to the next walk.
void BattleCharacter::StopWalking() {
    walk_.Stop();
    onMoveEnd_.clear();
    if (agent) agent->SetEnabled(false);
}

void BattleCharacter::StepTo(Vec3 position) {
    // Stored at once and not on arrival, so a step that is cut short still leaves the right place
    // to return to.
    savePosition = position;
    step_.Kill();
    step_ = tween::Move(GetTransform(), position, kStepTime);
}

void BattleCharacter::Search(Ref<Transform> target, std::function<void()> onArrived) {
    walk_.Stop();
    walk_ = StartRoutine(SearchRoutine(target, std::move(onArrived)));
}

Routine BattleCharacter::SearchRoutine(Ref<Transform> target, std::function<void()> onArrived) {
    state = State::Moving;
    co_await NextFrame();

    agent->SetEnabled(true);
    Display->Empty();
    while (Distance(GetTransform()->Position(), target->Position()) > kArrivalDistance) {
        // The target's position is read anew each frame, so a target that moves is followed.
        agent->SetDestination(target->Position());
        co_await NextFrame();
    }
    agent->SetEnabled(false);
    animator->CrossFade("Search", 0.1f);
    state = State::Searching;
    Display->GetObject()->SetActive(true);
    Display->searchingMark->SetActive(true);
    if (onArrived) onArrived();
}

void BattleCharacter::SearchFind(std::function<void()> onCompleted) {
    // The handle is not kept in walk_, so a Move or StopWalking during the pause does not stop
    // this routine.
    StartRoutine(SearchFindRoutine(std::move(onCompleted)));
}

Routine BattleCharacter::SearchFindRoutine(std::function<void()> onCompleted) {
    Display->searchingMark->SetActive(false);
    const Ref<Object> mark = Display->SearchExclamationMark;
    mark->SetActive(true);
    mark->GetTransform()->SetLocalScale(0);
    tween::Scale(mark->GetTransform(), 1, 0.15f).SetEase(Ease::OutBack);
    GameDataManager::Instance().PlayVoiceAudio(this, VoiceAudioCategory::SearchFind, 1);
    animator->speed = 0;
    co_await WaitSeconds(kFindPause);
    if (onCompleted) onCompleted();
}

void BattleCharacter::SearchEnd() {
    StopWalking();
    Display->searchingMark->SetActive(false);
    Display->SearchExclamationMark->SetActive(false);
    animator->SetTrigger("SearchEnd");
    Display->BattleMode();
    Display->ClearMode();
}

// The effects are played as copies, because the display shrinks with the figure.
void BattleCharacter::Warp() {
    FXHelper::PlayTemplate(Display->fxWarp->GetObject(), GetTransform()->Position());
    Display->ShowCanvas(false);
    // Hidden by scale and not by deactivation, so the object stays active and scaling it back is
    // enough to show it again.
    GetTransform()->SetLocalScale(0);
}

void BattleCharacter::WarpEnd() {
    GetTransform()->SetLocalScale(1);
    Display->ShowCanvas(true);
}

void BattleCharacter::WarpReturn() {
    tween::Scale(GetTransform(), 1, kWarpReturnTime);
    FXHelper::PlayTemplate(Display->fxWarpReturn->GetObject(), GetTransform()->Position());
    Display->ShowCanvas(true);
}

void BattleCharacter::AddAnimatorTag(const std::string& tag) {
    if (tag == kRootMotionTag) customAction = true;
}

void BattleCharacter::RemoveAnimatorTag(const std::string& tag) {
    if (tag == kRootMotionTag) customAction = false;
}

void BattleCharacter::OnAnimatorMove() {
    // Without the tag, root motion is dropped and the agent and tweens have the transform to
    // themselves.
    if (!customAction) return;
    const Quat rotation = animator->RootRotation();
    GetTransform()->SetPosition(animator->RootPosition());
    GetTransform()->SetRotation(rotation);
}

}  // namespace game
