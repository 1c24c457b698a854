/*
 * Gives held weapons their special effects, each a subclass that overrides the battle events it
 * cares about. `Setting` ties a pooled option to its owner and its data row, the events then read
 * that row or their own fields to alter a hit, a stat table or a drop list, and `Unset` hands the
 * option back. The day bonus also listens to the weather manager and asks its owner for a stat
 * update whenever day or weather changes.
 */
#include "game/battle/options/equip_item_option.h"

#include "engine/particles/particle_system.h"
#include "engine/render/mesh_renderer.h"
#include "engine/sky/sky.h"
#include "game/battle/battle_character.h"
#include "game/battle/hit_effect.h"
#include "game/core/fx_helper.h"
#include "game/core/object_pool.h"
#include "game/dungeon/weather/weather_manager.h"
#include "game/gamedata/game_data_manager.h"

namespace game {
namespace {

constexpr int kCoinItemId = 7;

// Doubles whatever multiplier the hit already carries, so 1.5 becomes 3. The effect id moves to
// its critical counterpart only when the hit shows an effect at all.
void MakeCritical(AttackInfo& hit) {
    hit.criticalRate *= 2;
    if (hit.useHitEffect) hit.hitEffectId += HitEffect::kCriticalIdOffset;
}

}  // namespace

Ref<EquipItemOption> EquipItemOption::Setting(Ref<BattleCharacter> owner, int optionId) {
    GetTransform()->SetParent(owner->GetTransform(), /*keepWorldPose=*/false);
    ownerCharacter = owner;
    // Points into the shared data table rather than copying the row, so the table's entry must
    // outlive the option's use.
    gameData = &GameDataManager::GetData().gameDataEquipItemOption[optionId];
    return this;
}

// Overrides do their own cleanup first and call this last, because the option belongs to the pool
// afterwards.
void EquipItemOption::Unset() {
    Recycle(this);
}

/// A chance of a critical hit.
class EquipItemOptionCritical : public EquipItemOption {
    void EventDamage(AttackInfo& hit, Ref<BattleCharacter>) override {
        // The row's first option is the chance: with 0.25, draws below 0.25 turn critical. A row
        // without options makes `at` throw.
        if (App().GetRandom().Value() < gameData->options.at(0)) MakeCritical(hit);
    }
};

/// More attack by day, by night or in one kind of weather, shown by particles that rise from the weapon.
class EquipItemOptionDayBonus : public EquipItemOption {
public:
    NESTED_ENUM(Type, Day, Night, Weather)

    Type type = Type::Day;
    WeatherCategory weather = WeatherCategory::ClearSky;
    Ref<ParticleSystem> appliedFX;
    FIELDS(type, weather, appliedFX)

private:
    void OnCreate() override {
        // The authored size and speed are kept because `FitEffectTo` scales them for each weapon.
        // Scaling the current values instead would compound each time the pooled option is reused.
        fxStartSize = appliedFX->size;
        fxStartSpeed = appliedFX->speed;
    }

    Ref<EquipItemOption> Setting(Ref<BattleCharacter> owner, int optionId) override {
        FitEffectTo(owner->weaponObject);
        WeatherManager::Instance().onDayUpdate.Subscribe(this, &EquipItemOptionDayBonus::OnWeatherUpdate);
        WeatherManager::Instance().onWeatherUpdate.Subscribe(this, &EquipItemOptionDayBonus::OnWeatherUpdate);
        return EquipItemOption::Setting(owner, optionId);
    }

    void FitEffectTo(Ref<Object> weapon) {
        const Ref<MeshRenderer> mesh = weapon->GetComponentInChildren<MeshRenderer>();
        appliedFX->GetTransform()->SetParent(weapon->GetTransform(), /*keepWorldPose=*/false);
        appliedFX->GetObject()->SetLayerRecursively(weapon->GetLayer());
        appliedFX->SetEmissionMesh(mesh);

        const Bounds bounds = mesh->WorldBounds();
        const float worldScale = mesh->GetTransform()->WorldScale().Length();
        // Dividing the world diagonal by the length of the world scale cancels uniform scaling: a
        // diagonal of 2 at scale 1 and one of 4 at scale 2 both give about 1.15. A zero scale
        // falls back to 1 instead of dividing by zero.
        const float scale = worldScale > 0 ? Distance(bounds.min, bounds.max) / worldScale : 1;
        appliedFX->size = fxStartSize * scale;
        appliedFX->speed = fxStartSpeed * scale;
    }

    void Unset() override {
        // Unsubscribing keeps later weather changes from reaching an option that has gone back to
        // the pool.
        WeatherManager::Instance().onDayUpdate.Unsubscribe(this);
        WeatherManager::Instance().onWeatherUpdate.Unsubscribe(this);
        appliedFX->GetObject()->SetActive(false);
        // The effect hangs on the weapon while in use. It has to return to the option before
        // recycling, or it would stay behind with the weapon.
        appliedFX->GetTransform()->SetParent(GetTransform(), /*keepWorldPose=*/false);
        EquipItemOption::Unset();
    }

    void EventStatUpdate(StatTable& table) override {
        if (!Applies()) return FXHelper::Stop(appliedFX);
        // The fraction is cut off, so 12.7 adds 12. Nothing subtracts the bonus again, so each
        // update has to start from a fresh table.
        table[EnumDataStat::Attack] += static_cast<int>(gameData->options.at(0));
        FXHelper::Play(appliedFX);
    }

    bool Applies() const {
        if (type == Type::Weather) return weather == WeatherManager::Instance().nowWeatherCategory;
        // Without a current sky it counts as day, so a day bonus applies and a night bonus does
        // not.
        const bool isNight = Sky::Current() && Sky::Current()->IsNight();
        return isNight == (type == Type::Night);
    }

    void OnWeatherUpdate() { ownerCharacter->StatUpdate(); }

    FloatRange fxStartSize;
    FloatRange fxStartSpeed;
};

/// Whoever falls drops a coin more.
class EquipItemOptionGetCoin : public EquipItemOption {
    void EventDead(const AttackInfo&, Ref<BattleCharacter> defender) override {
        // Appended to the drops already listed, so the coin comes on top of them.
        defender->characterUserData->dropItems.push_back(
            std::make_shared<UserDataDropItem>(UserDataDropItem{.itemId = kCoinItemId}));
    }
};

/// Always critical against one kind of enemy.
class EquipItemOptionKiller : public EquipItemOption {
public:
    /// `MagicCard` is whoever is about to play a card that is not physical.
    NESTED_ENUM(TargetType, MagicCard, CharacterKind, CharacterMOS)

    TargetType type = TargetType::MagicCard;
    EnumDataCharacterKind targetKind = EnumDataCharacterKind::Human;
    EnumDataMOS targetMos = EnumDataMOS::None;
    FIELDS(type, targetKind, targetMos)

private:
    void EventDamage(AttackInfo& hit, Ref<BattleCharacter> defender) override {
        if (IsPrey(*defender)) MakeCritical(hit);
    }

    bool IsPrey(const BattleCharacter& defender) const {
        if (type == TargetType::CharacterKind) return defender.characterGameData->kind == targetKind;
        if (type == TargetType::CharacterMOS) return defender.characterGameData->mos == targetMos;
        // Reached only for `MagicCard`. An id of 0 means no card is reserved, and it is ruled out
        // before the card table is read.
        const int cardId = defender.characterUserData->reserveUseCardId;
        return cardId != 0 && GameDataManager::GetData().gameDataCard[cardId].attr != EnumDataBattleAttr::Physics;
    }
};

REGISTER_TYPE(EquipItemOption, Component)
REGISTER_TYPE(EquipItemOptionCritical, EquipItemOption)
REGISTER_TYPE(EquipItemOptionDayBonus, EquipItemOption)
REGISTER_TYPE(EquipItemOptionGetCoin, EquipItemOption)
REGISTER_TYPE(EquipItemOptionKiller, EquipItemOption)

}  // namespace game
