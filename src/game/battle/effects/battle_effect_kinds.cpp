/*
 * Fills in what the status effects do when they take hold and when they end. `OnApply` returns
 * true for an effect that the owner is to keep, and false when it was refused or its work is done
 * on the spot, as with healing, AP changes or lightning. Freezing and icons are asked for through
 * the base class, which takes them back itself, so `OnEnd` only undoes what a kind changed on its
 * own: attribute, skins, line and position, or the tired pose.
 */
#include "game/battle/effects/battle_effect_kinds.h"

#include <algorithm>

#include "engine/animation/animator.h"
#include "engine/particles/mesh_effect.h"
#include "engine/render/mesh_renderer.h"
#include "game/battle/battle_spot.h"
#include "game/battle/formula_character.h"
#include "game/battle/situation_alarms.h"
#include "game/battle/visuals.h"
#include "game/core/object_pool.h"
#include "game/core/system_manager.h"
#include "game/dungeon/dungeon_manager.h"
#include "game/dungeon/weather/weather_manager.h"
#include "game/gamedata/game_data_manager.h"

namespace game {
namespace {

using Attr = EnumDataBattleAttr;
using EffectType = EnumDataBattleEffectType;

constexpr float kPoseFadeTime = 0.1f;
constexpr float kStealthDelay = 0.6f;

}  // namespace

REGISTER_TYPE(BattleEffectAttr, BattleEffect)
REGISTER_TYPE(BattleEffectBuff, BattleEffect)
REGISTER_TYPE(BattleEffectSkin, BattleEffect)
REGISTER_TYPE(BattleEffectDiamondHeart, BattleEffectSkin)
REGISTER_TYPE(BattleEffectShadow, BattleEffectSkin)
REGISTER_TYPE(BattleEffectProvoke, BattleEffect)
REGISTER_TYPE(BattleEffectSleep, BattleEffect)
REGISTER_TYPE(BattleEffectStun, BattleEffect)
REGISTER_TYPE(BattleEffectEventStat, BattleEffect)
REGISTER_TYPE(BattleEffectEventDamage, BattleEffectEventStat)
REGISTER_TYPE(BattleEffectEventAttrDamage, BattleEffectEventStat)
REGISTER_TYPE(BattleEffectEventCard, BattleEffectEventStat)

bool BattleEffectAttr::OnApply() {
    applyAttr = effectGameData->stat.at(0).kind.Attr();
    if (applyAttr == Attr::Fire && WeatherManager::Instance().nowWeatherCategory == WeatherCategory::Rain) {
        SituationAlarms::FireDoused();
        // `Apply` has already shown this visual by the time `OnApply` runs.
        PutAway(usingFX);
        applyAttr = Attr::None;
        return false;
    }

    EndOtherAttrs();
    targetCharacter->characterUserData->nowAttr = applyAttr;
    Announce();
    // For a dead target, or an effect of another type, it goes no further than the attribute and
    // its announcement.
    if (effectGameData->effectType != EffectType::AttrEffect || targetCharacter->IsDead()) return true;

    if (applyAttr == Attr::Fire) ShowIcon(EffectBarKind::Fire);
    if (applyAttr == Attr::Ice) Chill();
    if (applyAttr != Attr::Lightning) return true;

    // Lightning acts at once and is not kept: the false below leaves no lasting effect on the
    // owner.
    targetCharacter->ResetCooltime(/*withAP=*/true);
    targetCharacter->StatUpdate();
    if (targetCharacter->IsEnemy()) SystemManager::Instance().onElectricWave.Raise();
    return false;
}

// Only the first effect of each other attribute gives way; a second one of that attribute stays until it runs out.
void BattleEffectAttr::EndOtherAttrs() {
    const std::vector<Ref<BattleEffect>>& held = targetCharacter->usedBattleEffects;
    for (const Attr attr : {Attr::Fire, Attr::Ice, Attr::Lightning}) {
        // The effect's own attribute is passed over, so a Fire `AttrEffect` ends one Ice and one
        // Lightning effect but no other Fire.
        if (IsAttr(attr)) continue;
        const auto first = std::ranges::find_if(held, [attr](Ref<BattleEffect> other) { return other->IsAttr(attr); });
        if (first == held.end()) continue;
        (*first)->End(/*withRemoveCall=*/true, 0);
        // It stays listed for a frame, in which it must not take the attribute back.
        if (const auto rival = first->As<BattleEffectAttr>()) rival->applyAttr = Attr::None;
    }
}

void BattleEffectAttr::Announce() {
    SituationAlarms::AttrChanged(*effectGameData, applyAttr);
    if (targetCharacter->IsEnemy()) SystemManager::Instance().onChangeAttr.Raise(applyAttr);
}

void BattleEffectAttr::Chill() {
    for (const GameDataBattleEffect::_stat& entry : effectGameData->stat) {
        // A missing value counts as 1 and is passed over, as is any value above 0; a speed value
        // of 0 freezes the figure.
        if (entry.kind != EnumDataStat::Speed || entry.applyValue.value_or(1) > 0) continue;
        FreezeFigure();
        // `BuildStats` adds nothing for an `AttrEffect`, so the speed change has to be put in
        // here.
        ApplyStats.push_back({EnumDataStat::Speed, entry.operation, entry.applyValue});
    }
    ShowIcon(EffectBarKind::Freeze);
}

void BattleEffectAttr::OnEnd() {
    const Attr weaponAttr = targetCharacter->characterUserData->GetWeaponAttr();
    if (weaponAttr != Attr::None) targetCharacter->characterUserData->nowAttr = weaponAttr;
}

void BattleEffectBuff::OnApplyStart() {
    const Stat* ap = FindStat(EnumDataStat::AP);
    // The limit is 1 and not 0, so an AP value of 0, which resets the cooltime in `OnApply`, also
    // gets the debuff visual.
    if (startFXForDebuff && ap && ap->val < 1) shownStartFX_ = startFXForDebuff;
}

bool BattleEffectBuff::OnApply() {
    const EffectType type = effectGameData->effectType;
    if (type == EffectType::Heal || type == EffectType::Restore) {
        if (effectGameData->stat.at(0).kind != EnumDataStat::Hp) return false;
        // The cast drops the fraction, so a scale of 12.7 gives 12.
        const int hp = static_cast<int>(effectUserData->applyScale);
        if (type == EffectType::Heal) {
            targetCharacter->AddHP(hp);
        } else if (targetCharacter->IsDead()) {
            targetCharacter->Restore(hp);
        }
        return false;
    }

    const Stat* ap = FindStat(EnumDataStat::AP);
    if (!ap) {
        if (type == EffectType::Debuff && FindStat(EnumDataStat::Speed)) ShowIcon(EffectBarKind::Slow);
        return true;
    }
    if (ap->val == 0) {
        targetCharacter->ResetCooltime(/*withAP=*/true);
    } else {
        // Worked out from 0, so that the result is the change in AP and not a new total.
        targetCharacter->AddAPCount(FormulaCharacter::OperatiogValue(0, ap->operation, ap->val),
                                    /*withCooltimeFull=*/false);
    }
    // Spent at once: as the owner does not keep the effect, any modifiers beside AP do not last
    // either.
    return false;
}

void BattleEffectSkin::FitSkin() {
    for (const Ref<MeshRenderer> mesh : BodyMeshes(targetCharacter->rootMeshObject)) {
        meshEffecters.push_back(FitToMesh(Spawn(meshEffectTemplate->GetObject()), mesh));
    }
}

void BattleEffectSkin::OnEnd() {
    // Emptied as it is read, so that the pooled effect starts its next use without old skins.
    for (const Ref<MeshEffect> skin : std::exchange(meshEffecters, {})) Recycle(skin);
}

bool BattleEffectDiamondHeart::OnApply() {
    if (targetCharacter->line == 0) targetCharacter->AddBattleEffect(kFrontLineEffectId, 0, 1);
    FitSkin();
    ShowIcon(EffectBarKind::Diamond);
    return true;
}

bool BattleEffectShadow::OnApply() {
    ShowIcon(EffectBarKind::Shadow);
    StartRoutine(FadeRoutine());
    return true;
}

Routine BattleEffectShadow::FadeRoutine() {
    co_await WaitSeconds(kStealthDelay);
    // The effect may end within the delay, and skins fitted after `OnEnd` would be left on the
    // figure.
    if (!isEnded && targetCharacter) FitSkin();
}

bool BattleEffectProvoke::Apply(std::shared_ptr<UserDataBattleEffect> effectData, Ref<BattleCharacter> target) {
    // Bound ahead of the base `Apply`, because the paths that return early still use the target,
    // as `SetHandler` does.
    Bind(effectData, target);
    // -1 means that no step was taken, and `OnEnd` then leaves line and position alone.
    backupLine = -1;
    if (target->FindBattleEffect(kRootedEffectId)) return false;
    if (target->line <= 0) return effectData->applyScale >= 1 && BattleEffect::Apply(effectData, target);

    if (const Ref<BattleEffect> stance = target->FindBattleEffect(effectData->id)) {
        stance->End(/*withRemoveCall=*/true, 0);
        return false;
    }
    if (!target->IsPlayer()) {
        SetHandler(usingFX);
        return false;
    }
    target->line = 0;
    return BattleEffect::Apply(effectData, target);
}

bool BattleEffectProvoke::OnApply() {
    BattleCharacter& target = *targetCharacter;
    backupLine = target.line++;
    backupPosition = target.savePosition;

    // From its standing place, since the card that grants the stance may have carried it off.
    const Vec3 step = target.saveRotation * Vec3::Forward() * DungeonManager::Instance().nowBattleSpot->lineDistance;
    target.StepTo(DungeonManager::PositionToGroundPosition(backupPosition + step, target.IsMosSky()));
    target.animator->CrossFade("DashForward", kPoseFadeTime);
    return true;
}

void BattleEffectProvoke::OnEnd() {
    BattleCharacter& target = *targetCharacter;
    if (target.IsInitState() || backupLine < 0) return;
    target.line = backupLine;
    target.savePosition = backupPosition;
    // The dead have their line and place restored as well, but do not move.
    if (target.IsDead()) return;
    target.animator->CrossFade("ProvokeBack", kPoseFadeTime);
    target.StepTo(backupPosition);
}

bool BattleEffectSleep::OnApply() {
    FreezeFigure();
    ShowIcon(EffectBarKind::Sleep);
    return true;
}

bool BattleEffectStun::OnApply() {
    if (targetCharacter->IsDead()) return false;
    targetCharacter->animator->SetBool("IsTired", true);
    return true;
}

void BattleEffectStun::OnEnd() {
    const auto stuns = [](Ref<BattleEffect> effect) { return !!effect.As<BattleEffectStun>(); };
    // Another stun may still be running, so the pose is dropped only when none is left in the
    // list.
    targetCharacter->animator->SetBool("IsTired", std::ranges::any_of(targetCharacter->usedBattleEffects, stuns));
}

}  // namespace game
