/*
 * Opens a chest that is also a BattleCharacter: it starts the lid animation, sets the HP to 0,
 * waits and then drops the contents. Setting must come first, since the key queries read gameData
 * unchecked.
 */
#include "game/dungeon/rooms/chest_box.h"

#include "engine/animation/animator.h"
#include "game/battle/battle_character.h"
#include "game/gamedata/game_data_manager.h"

namespace game {
namespace {

constexpr float kLidBlend = 0.1f;
constexpr float kOpeningTime = 0.5f;

}  // namespace

REGISTER_TYPE(ChestBox, Component)

void ChestBox::Setting(int boxId) {
    gameData = &GameDataManager::GetData().gameDataChestBox[boxId];
    IsOpened = false;
}

bool ChestBox::IsNeedKey() const {
    return gameData->keyItemId.has_value();
}

int ChestBox::NeedKeyId() const {
    // Ask only when IsNeedKey is true, as the id may hold no value.
    return gameData->keyItemId;
}

Routine ChestBox::OpenRoutine(std::function<void()> onCompleted) {
    const Ref<BattleCharacter> chest = GetComponent<BattleCharacter>();
    chest->animator->CrossFade("Open", kLidBlend);
    // Set before the wait, so a check made while the lid is moving already finds the chest opened.
    IsOpened = true;
    chest->SetHP(0);
    co_await WaitSeconds(kOpeningTime);

    chest->ItemDrop();
    if (onCompleted) onCompleted();
}

}  // namespace game
