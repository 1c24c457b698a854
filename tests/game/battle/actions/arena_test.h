#pragma once

#include "game/battle/battle_character.h"
#include "game/battle/battle_spot.h"
#include "game/core/time_manager.h"
#include "game/gamedata/game_data_manager.h"
#include "support/world_test.h"

namespace game {

/// A battle in the real world scene whose gauges stand still, so that a test decides who acts.
class ArenaTest : public WorldTest {
public:
    using Characters = DungeonManager::Characters;

    /// A sporeling, a beetle in front and a flying moth.
    static constexpr int kMixedSpot = 5;
    static constexpr int kEndlessHP = 100000;
    static constexpr int kStealthEffect = 23;

    /// Up to the first hero's turn.
    void Enter(int spotId = kMixedSpot) {
        StartRun({BattleAt(spotId)});
        if (!Reach(State::Turn, 90)) throw Error("the battle did not begin");
        TimeManager::SetScaleCooltime(0);
        RunSeconds(1);
    }

    static void EndTurn() {
        Dungeon().SelectedCharacter(nullptr);
        if (!Reach(State::Battle)) throw Error("the turn did not end");
    }

    static const DataContainers& Tables() { return GameDataManager::GetData(); }
    static Characters Heroes() { return Dungeon().characters; }
    static Characters Monsters() { return Dungeon().GetAllBattleCharacters(EnumDataTargetTeam::EnemyTeam); }
    static Characters FoesOf(Ref<BattleCharacter> character) { return character->IsPlayer() ? Monsters() : Heroes(); }

    static Ref<BattleCharacter> WithId(int id) {
        for (const Ref<BattleCharacter> character : Dungeon().nowBattleSpot->characters) {
            if (character->ID() == id) return character;
        }
        throw Error("nobody here has the id " + std::to_string(id));
    }
};

}  // namespace game
