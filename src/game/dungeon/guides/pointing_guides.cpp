/*
 * Guides of a single step, which point a mask at something in the world and end when it is tapped.
 * The reward guides point at the hero who was rewarded last, the other at the portal of a
 * sub-dungeon. Following the target and reporting the end are left to ControlGuide.
 */
#include "game/dungeon/guides/pointing_guides.h"

#include "engine/physics/collider.h"
#include "game/battle/battle_character.h"
#include "game/dungeon/dungeon_manager.h"
#include "game/dungeon/guides/focus_mask.h"
#include "game/dungeon/rooms/room_container.h"
#include "game/dungeon/rooms/sub_dungeon_portal.h"

namespace game {
namespace {

constexpr float kFocusHeight = 0.8f;
constexpr float kHeroFocusSize = 600;
constexpr float kPortalFocusSize = 400;

}  // namespace

REGISTER_TYPE(ControlGuideReward, ControlGuide)
REGISTER_TYPE(ControlGuideFirstGetAPItem, ControlGuideReward)
REGISTER_TYPE(ControlGuideFirstGetEXPItem, ControlGuideReward)
REGISTER_TYPE(ControlGuideFirstSubDungeon, ControlGuide)

void ControlGuideReward::Init() {
    // The base stops a running play before the mask is reset.
    ControlGuide::Init();
    characterFocusMark->Init();
}

Routine ControlGuideReward::PlayRoutine() {
    // Read once at the start, so a later reward does not move the mask to another hero.
    const Ref<BattleCharacter> hero = DungeonManager::Instance().lastRewardedHero;
    co_await FocusWorldRoutine(characterFocusMark, hero->GetTransform(), kFocusHeight, kHeroFocusSize);
}

void ControlGuideFirstSubDungeon::Init() {
    ControlGuide::Init();
    focusMark->Init();
}

Routine ControlGuideFirstSubDungeon::PlayRoutine() {
    const DungeonManager& dungeon = DungeonManager::Instance();
    const auto door = dungeon.nowRoomContainer->door->GetComponent<Collider>();
    // The door's collider is off while the portal is pointed out. The tap on the mask only ends
    // the step; nothing here enters the portal.
    door->SetEnabled(false);
    co_await FocusWorldRoutine(focusMark, dungeon.subDungeonPortal->GetTransform(), kFocusHeight, kPortalFocusSize);
    door->SetEnabled(true);
}

}  // namespace game
