/*
 * Starts a battle and stops at its first turn, giving tests short ways to reach fighters, hit
 * them, equip them and read their recorded effects. SetUp must have reached State::Turn before
 * Hero or Monster is used, since both read the live dungeon. Strike and Kill go through the game's
 * own damage path, so reactions such as waking or dropping loot happen as in play.
 */
#pragma once

#include "engine/animation/animator.h"
#include "game/battle/battle_character.h"
#include "game/battle/battle_spot.h"
#include "game/battle/effects/battle_effect.h"
#include "game/gamedata/game_data_manager.h"
#include "support/world_test.h"

namespace game {

/// The first turn of a battle against two known monsters. No gauge moves until the turn is ended.
class FightTest : public WorldTest {
public:
    using Attr = EnumDataBattleAttr;
    using Stat = EnumDataStat;

    // These are row ids of the battle effect table, and names without a value continue from the
    // one above: kBurn is 17 and kFrontLine is 22. A new name put in between would shift those
    // after it.
    enum Effect {
        kHeal = 1,
        kRevive,
        kInspire,
        kExhaust,
        kMight,
        kRage = 9,
        kSlow = 12,
        kSleep = 14,
        kRiposte = 16,
        kBurn,
        kFreeze,
        kShock,
        kDiamond = 21,
        kFrontLine,
        kStealth,
        kRooted = 39
    };

    void SetUp() override {
        StartRun({BattleAt(1)});
        ASSERT_TRUE(Reach(State::Turn));
    }

    /// The sorcerer, whose turn it is, the warrior and the bishop.
    static Ref<BattleCharacter> Hero(int index = 0) { return Dungeon().characters.at(index); }
    /// In the order of the run's records.
    static Ref<BattleCharacter> Monster(int index = 0) {
        // The run's records list the heroes first and the monsters after them. With three heroes,
        // Monster(1) is the record at index 4, and the figure in the spot that holds this record
        // is returned.
        const auto& record = CurrentRun().characters.at(Dungeon().characters.size() + index);
        return *std::ranges::find(Dungeon().nowBattleSpot->characters, record, &BattleCharacter::characterUserData);
    }

    /// Returns the HP that it took.
    static int Strike(Ref<BattleCharacter> attacker, Ref<BattleCharacter> defender, int power,
                      Attr attr = Attr::Physics) {
        const int before = defender->HP();
        defender->Damage({.attacker = attacker,
                          .attackAttr = attr,
                          .Power = power,
                          .reactionId = 1,
                          .deadId = 1,
                          .useHitEffect = true});
        // Damage is applied at once, so the difference can be read without running a frame.
        return before - defender->HP();
    }
    // A blow from nobody, strong enough to outdo any HP or armor used in these tests.
    static void Kill(Ref<BattleCharacter> victim) { Strike(nullptr, victim, 1'000'000); }

    static std::vector<int> SavedEffects(Ref<BattleCharacter> character) {
        std::vector<int> ids;
        for (const auto& effect : character->characterUserData->battleEffects) ids.push_back(effect->id);
        return ids;
    }

    static void Wear(Ref<BattleCharacter> hero, int slot, int itemId) {
        const auto piece = std::make_shared<UserDataEquipItem>(User().CreateItemId(), itemId, 1);
        // The piece has to belong to the run before it is put on. StatUpdate comes last, so that
        // the stats take it in.
        CurrentRun().AddEquipItem(piece);
        hero->SetEquipItem(slot, piece);
        hero->StatUpdate();
    }
};

}  // namespace game
