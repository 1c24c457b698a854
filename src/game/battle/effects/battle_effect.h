#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "game/battle/battle_character.h"

namespace game {

struct GameDataBattleEffect;

/// Where one of a status effect's visuals goes on its target.
class BattleEffectFXData : public Component {
public:
    BattleCharacter::HandlerKind useHandler = BattleCharacter::HandlerKind::Foot;
    bool isAttach = false;
    Vec3 usingFxLocalPosition{0, 0.01f, 0};
    Vec3 usingFxLocalPositionEnemy{0, 0.01f, 0};
    float usingFXScale = 1;
    FIELDS(useHandler, isAttach, usingFxLocalPosition, usingFxLocalPositionEnemy, usingFXScale)
};

/// A condition on one character: its stat changes, stacking rule, timer and visuals. A kind adds what happens when it
/// takes hold and when it ends.
class BattleEffect : public Component {
public:
    struct Stat {
        EnumDataStat stat{};
        EnumDataOperation operation{};
        float val = 0;
    };

    static constexpr int kFrontLineEffectId = 22;
    /// Keeps its bearer from stepping to the front line.
    static constexpr int kRootedEffectId = 39;

    /// True when the owner is to keep it.
    virtual bool Apply(std::shared_ptr<UserDataBattleEffect> effectData, Ref<BattleCharacter> target);
    virtual void TimeUpdate(float dt);
    /// Takes effect a frame later at the earliest, so it is safe while walking the owner's effects. Only the first call
    /// counts.
    void End(bool withRemoveCall, float removeTime);
    /// Back to the pool after `delay`, without `OnEnd`: for an effect that never took hold.
    void Lapse(float delay);
    /// Undone and back in the pool within the call, for an owner that is being set up afresh.
    void Dismiss();

    bool IsAttr(EnumDataBattleAttr attr) const;
    /// The attribute that it gives its owner.
    virtual EnumDataBattleAttr AppliedAttr() const { return EnumDataBattleAttr::None; }
    virtual void EventChargeAP() {}
    virtual void EventDamage(AttackInfo& /*attackInfo*/) {}
    virtual void EventAttrDamage(AttackInfo& /*attackInfo*/) {}

    Ref<BattleEffectFXData> startFX;
    Ref<BattleEffectFXData> usingFX;
    Ref<BattleEffectFXData> endFX;
    FIELDS(startFX, usingFX, endFX)

    std::vector<Stat> ApplyStats;
    std::shared_ptr<UserDataBattleEffect> effectUserData;
    const GameDataBattleEffect* effectGameData = nullptr;
    /// Empty while it is in the pool.
    Ref<BattleCharacter> targetCharacter;
    bool isEnded = false;
    bool isTimeUpdate = false;

protected:
    virtual bool OnApply() = 0;
    virtual void OnEnd() = 0;
    virtual void OnApplyStart() {}
    virtual void SetHandler(Ref<BattleEffectFXData> fxData);

    void Bind(std::shared_ptr<UserDataBattleEffect> effectData, Ref<BattleCharacter> target);
    void PutAway(Ref<BattleEffectFXData> fxData);
    /// The first modifier of that stat, or null.
    const Stat* FindStat(EnumDataStat stat) const;
    /// Both last until the effect ends, or for as long after as another effect asks for the same.
    void ShowIcon(EffectBarKind kind);
    void FreezeFigure();

    /// What this application starts with: `startFX`, unless `OnApplyStart` picks another.
    Ref<BattleEffectFXData> shownStartFX_;

private:
    void BuildStats();
    Routine EndRoutine(bool withRemoveCall, float removeTime);
    Routine LapseRoutine(float delay);
    void Undo();
    void HideIcon();
    void ThawFigure();
    void ReturnToPool();

    std::optional<EffectBarKind> icon_;
    bool isFreezing_ = false;
    bool isEndDue_ = false;
};

}  // namespace game
