/*
 * Runs one status effect on one character, from leaving the pool to going back to it. `Apply`
 * binds the data, works out the modifiers, shows the visuals, settles stacking and then asks the
 * kind's `OnApply` whether the owner keeps it. A kept effect is counted down by `TimeUpdate` and
 * finished by `End`, whose routine undoes it, shows the end visual and gives it back; `Lapse` and
 * `Dismiss` are the shorter ways out. Icons and freezing are shared between effects, so undoing
 * one looks through the owner's `usedBattleEffects` for others that still need them.
 */
#include "game/battle/effects/battle_effect.h"

#include <algorithm>

#include "engine/animation/animator.h"
#include "engine/particles/particle_system.h"
#include "game/battle/formula_character.h"
#include "game/core/fx_helper.h"
#include "game/core/object_pool.h"
#include "game/gamedata/game_data_manager.h"

namespace game {
namespace {

constexpr float kEndVisualTime = 3;

}  // namespace

REGISTER_TYPE(BattleEffectFXData, Component)
REGISTER_TYPE(BattleEffect, Component)

bool BattleEffect::Apply(std::shared_ptr<UserDataBattleEffect> effectData, Ref<BattleCharacter> target) {
    Bind(std::move(effectData), target);
    BuildStats();
    // Comes after `BuildStats`, as a kind may read the modifiers here, and before the start visual
    // is shown, which it may swap.
    OnApplyStart();
    SetHandler(shownStartFX_);

    if (const Ref<BattleEffect> running = target->FindBattleEffect(effectUserData->id)) {
        if (effectGameData->effectMethod == EnumDataBattleEffectMethod::OnlyOne) return false;
        if (effectGameData->effectMethod == EnumDataBattleEffectMethod::Renew) {
            // The new time replaces the old one even when it is shorter: 5 seconds left become 3,
            // and a new time of 0 removes the limit.
            running->effectUserData->usingTime = effectUserData->usingTime;
            running->isTimeUpdate = isTimeUpdate;
            return false;
        }
    }
    SetHandler(usingFX);
    isEndDue_ = true;
    return OnApply();
}

void BattleEffect::Bind(std::shared_ptr<UserDataBattleEffect> effectData, Ref<BattleCharacter> target) {
    effectUserData = std::move(effectData);
    effectGameData = &GameDataManager::GetData().gameDataBattleEffect[effectUserData->id];
    targetCharacter = target;
    isEnded = isEndDue_ = false;
    isTimeUpdate = effectUserData->usingTime > 0;
    shownStartFX_ = startFX;
    ApplyStats.clear();

    // A root of its owner's scene, so that it outlasts the room and goes on while its owner is hidden.
    GetTransform()->SetParent(target->GetTransform(), /*keepWorldPose=*/false);
    GetTransform()->SetParent(nullptr, /*keepWorldPose=*/false);
}

void BattleEffect::BuildStats() {
    if (effectGameData->effectType == EnumDataBattleEffectType::AttrEffect) return;
    for (const GameDataBattleEffect::_stat& entry : effectGameData->stat) {
        if (!entry.kind.IsStat()) continue;
        float val = effectUserData->applyScale;
        // `applyValue` is optional, so a value of zero still goes through the operation; without
        // one, the modifier is `applyScale` itself.
        if (entry.applyValue) val = FormulaCharacter::OperatiogValue(val, entry.operation, entry.applyValue);
        ApplyStats.push_back({entry.kind.Stat(), entry.operation, val});
    }
}

const BattleEffect::Stat* BattleEffect::FindStat(EnumDataStat stat) const {
    const auto found = std::ranges::find(ApplyStats, stat, &Stat::stat);
    // Points into `ApplyStats`, so it may no longer be valid once a modifier is added.
    return found == ApplyStats.end() ? nullptr : &*found;
}

bool BattleEffect::IsAttr(EnumDataBattleAttr attr) const {
    return effectGameData->effectType == EnumDataBattleEffectType::AttrEffect &&
           std::ranges::any_of(effectGameData->stat, [attr](const auto& entry) { return entry.kind == attr; });
}

void BattleEffect::TimeUpdate(float dt) {
    if (!isTimeUpdate) return;
    effectUserData->usingTime -= dt;
    if (effectUserData->usingTime <= 0) End(/*withRemoveCall=*/true, 0);
}

void BattleEffect::End(bool withRemoveCall, float removeTime) {
    if (std::exchange(isEnded, true)) return;
    // At once, because a record saved with no time left would come back with no limit.
    if (withRemoveCall && targetCharacter)
        std::erase(targetCharacter->characterUserData->battleEffects, effectUserData);
    StartRoutine(EndRoutine(withRemoveCall, removeTime));
}

Routine BattleEffect::EndRoutine(bool withRemoveCall, float removeTime) {
    co_await WaitSeconds(removeTime);
    // Off the owner's list before `Undo`, because an `OnEnd` such as the stun's searches that list
    // and must not find this effect.
    if (withRemoveCall && targetCharacter) targetCharacter->RemoveBattleEffect(this, /*isStatUpdate=*/true);
    Undo();
    PutAway(shownStartFX_);
    PutAway(usingFX);
    if (endFX && targetCharacter && targetCharacter->IsAlive()) {
        SetHandler(endFX);
        co_await WaitSeconds(kEndVisualTime);
    }
    ReturnToPool();
}

void BattleEffect::Lapse(float delay) {
    isEnded = true;
    isEndDue_ = false;
    // The visuals stay up during the delay, so a start visual can play on even when the effect was
    // refused.
    StartRoutine(LapseRoutine(delay));
}

Routine BattleEffect::LapseRoutine(float delay) {
    co_await WaitSeconds(delay);
    ReturnToPool();
}

void BattleEffect::Dismiss() {
    isEnded = true;
    Undo();
    ReturnToPool();
}

void BattleEffect::Undo() {
    if (!targetCharacter) return;
    HideIcon();
    ThawFigure();
    if (std::exchange(isEndDue_, false)) OnEnd();
}

void BattleEffect::ReturnToPool() {
    // Attached visuals hang on the target, so they are brought back under this object before it is
    // recycled.
    for (const Ref<BattleEffectFXData> visual : {shownStartFX_, usingFX, endFX}) PutAway(visual);
    StopAllRoutines();
    targetCharacter = nullptr;
    Recycle(this);
}

void BattleEffect::ShowIcon(EffectBarKind kind) {
    icon_ = kind;
    targetCharacter->ShowBattleEffectStatusItem(kind, effectUserData);
}

void BattleEffect::HideIcon() {
    const std::optional<EffectBarKind> kind = std::exchange(icon_, std::nullopt);
    if (!kind) return;
    targetCharacter->HideBattleEffectStatusItem(*kind);
    // Each other effect of this kind shows the icon anew with its own record, so the last in the
    // list is the one left on show.
    for (const Ref<BattleEffect> other : targetCharacter->usedBattleEffects) {
        if (other->icon_ != kind) continue;
        targetCharacter->HideBattleEffectStatusItem(*kind);
        other->ShowIcon(*kind);
    }
}

void BattleEffect::FreezeFigure() {
    isFreezing_ = true;
    targetCharacter->animator->speed = 0;
}

void BattleEffect::ThawFigure() {
    if (!std::exchange(isFreezing_, false)) return;
    // This effect's own flag is already cleared, so only other freezing effects can hold the speed
    // at 0.
    if (std::ranges::none_of(targetCharacter->usedBattleEffects, &BattleEffect::isFreezing_)) {
        targetCharacter->animator->speed = 1;
    }
}

void BattleEffect::SetHandler(Ref<BattleEffectFXData> fxData) {
    if (!fxData) return;
    const BattleCharacter& target = *targetCharacter;
    const Ref<Transform> handler = target.GetHandlerTransform(fxData->useHandler);
    const Ref<Transform> anchor = handler ? handler : target.GetTransform();
    const Vec3 offset = target.IsEnemy() ? fxData->usingFxLocalPositionEnemy : fxData->usingFxLocalPosition;
    const bool isCentered = fxData->useHandler == BattleCharacter::HandlerKind::Center;

    Transform& visual = *fxData->GetTransform();
    const float bodyScale = target.GetTransform()->LocalScale().x;
    // An attached visual inherits the body's scale, so that is divided out: a size of 1 on a body
    // of scale 2 becomes 0.5. A body scale of 0 would mean a division by zero and takes the
    // unattached branch.
    if (fxData->isAttach && bodyScale > 0) {
        visual.SetParent(anchor, /*keepWorldPose=*/false);
        // A centred visual ignores the offset here but adds it in the branch below.
        isCentered ? visual.SetPosition(target.CenterPosition()) : visual.SetLocalPosition(offset);
        visual.SetLocalScale(fxData->usingFXScale / bodyScale);
    } else {
        visual.SetPosition((isCentered ? target.CenterPosition() : anchor->Position()) + offset);
        visual.SetLocalScale(fxData->usingFXScale);
    }
    fxData->GetObject()->SetActive(true);
    FXHelper::Play(fxData->GetComponentInChildren<ParticleSystem>());
}

void BattleEffect::PutAway(Ref<BattleEffectFXData> fxData) {
    if (!fxData) return;
    fxData->GetObject()->SetActive(false);
    fxData->GetTransform()->SetParent(GetTransform(), /*keepWorldPose=*/false);
}

}  // namespace game
