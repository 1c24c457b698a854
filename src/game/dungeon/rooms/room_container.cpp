/*
 * Prepares a room for the party and works its exit. RoomContainer shuts the door, combines the
 * scenery and passes the run's record to the first spot linked from the start. RoomDoor switches
 * its leaves, portal effect and tap area, and an accepted tap sends the party on through
 * DungeonManager. LightControl stands apart and follows the quality setting.
 */
#include "game/dungeon/rooms/room_container.h"

#include "engine/particles/particle_system.h"
#include "engine/physics/collider.h"
#include "engine/render/light.h"
#include "engine/render/static_batch.h"
#include "engine/tween/tween.h"
#include "game/app/quality_manager.h"
#include "game/battle/battle_spot.h"
#include "game/core/fx_helper.h"
#include "game/dungeon/dungeon_manager.h"

namespace game {
namespace {

constexpr float kOpenAngle = 125;
constexpr float kSwingTime = 0.5f;

}  // namespace

REGISTER_TYPE(RoomDoor, Component)
REGISTER_TYPE(RoomContainer, Component)
REGISTER_TYPE(LightControl, Component)

void RoomDoor::Init() {
    for (const Ref<Transform> leaf : {transformLeft, transformRight}) {
        // A swing still under way would go on turning the leaf after the reset, so it is ended
        // first.
        tween::Kill(leaf);
        leaf->SetLocalRotation({});
    }
    FXHelper::Stop(fxPortal);
    SetTappable(false);
}

void RoomDoor::Open(bool enableTouchCollider, bool playSound) {
    // The leaves turn opposite ways about the vertical axis, to -125 and 125 degrees.
    tween::LocalRotate(transformLeft, Vec3{0, -kOpenAngle, 0}, kSwingTime).SetEase(Ease::InQuad);
    tween::LocalRotate(transformRight, Vec3{0, kOpenAngle, 0}, kSwingTime).SetEase(Ease::InQuad);
    fxPortal->GetObject()->SetActive(true);
    playSound ? FXHelper::Play(fxPortal) : fxPortal->Play();
    SetTappable(enableTouchCollider);
}

void RoomDoor::SetTappable(bool tappable) {
    // Text and collider are switched together, so the text shows only while the door takes taps.
    textObject->SetActive(tappable);
    GetComponent<Collider>()->SetEnabled(tappable);
}

void RoomDoor::OnPointerUp() {
    DungeonManager& dungeon = DungeonManager::Instance();
    // A tap refused here leaves the door tappable for a later try. An accepted one switches it off
    // before the party moves, so a second tap cannot send it on twice.
    if (!dungeon.TakesWorldTaps()) return;
    SetTappable(false);
    dungeon.MoveToNextSpot();
}

Ref<BattleSpot> RoomContainer::Setting(std::shared_ptr<UserDataBattleSpot> spotUserData) {
    door = GetComponentInChildren<RoomDoor>();
    if (door) {
        // Moved directly under the room before the scenery is combined: static batching is for
        // things that stay still, and the leaves must turn.
        door->GetTransform()->SetParent(GetTransform());
        door->Init();
    }
    for (const Ref<Object> scenery : combineObjects) StaticBatch::Combine(scenery);

    startBattleSpot->spotId = kStartSpotId;
    startBattleSpot->linkedBattleSpots.front()->spotUserData = std::move(spotUserData);
    return startBattleSpot;
}

void RoomContainer::Validate() {
    // Setting uses the start and its first link unchecked, so a room lacking either is refused
    // here.
    if (!startBattleSpot || startBattleSpot->linkedBattleSpots.empty()) {
        throw Error("a room needs a startBattleSpot that links to the run's spot");
    }
}

// It listens for as long as it exists, or a light that was switched off could never hear to come back.
void LightControl::OnCreate() {
    QualityManager::Instance().onChangedQuality.Subscribe(
        this, [this](Quality quality) { GetObject()->SetActive(quality != Quality::Low); });
}

}  // namespace game
