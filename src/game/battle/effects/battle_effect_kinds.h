#pragma once

#include "game/battle/effects/battle_effect.h"

namespace game {

/// Fire, ice or lightning. Each drives the other two out.
class BattleEffectAttr : public BattleEffect {
public:
    EnumDataBattleAttr AppliedAttr() const override { return applyAttr; }

private:
    bool OnApply() override;
    void OnEnd() override;
    void EndOtherAttrs();
    void Announce();
    void Chill();

    EnumDataBattleAttr applyAttr = EnumDataBattleAttr::None;
};

/// A heal, a revival or a change of AP, at once; or a change of stats that lasts.
class BattleEffectBuff : public BattleEffect {
public:
    /// In place of `startFX` when it takes AP away.
    Ref<BattleEffectFXData> startFXForDebuff;
    FIELDS(startFXForDebuff)

private:
    void OnApplyStart() override;
    bool OnApply() override;
    void OnEnd() override {}
};

/// The base of the kinds that coat the figure.
class BattleEffectSkin : public BattleEffect {
public:
    Ref<MeshEffect> meshEffectTemplate;
    FIELDS(meshEffectTemplate)

protected:
    void FitSkin();
    void OnEnd() override;

private:
    std::vector<Ref<MeshEffect>> meshEffecters;
};

/// A hard skin, and the front line for one who is not there yet.
class BattleEffectDiamondHeart : public BattleEffectSkin {
    bool OnApply() override;
};

/// Stealth.
class BattleEffectShadow : public BattleEffectSkin {
    bool OnApply() override;
    Routine FadeRoutine();
};

/// The front-line stance. Applying it again takes it off.
class BattleEffectProvoke : public BattleEffect {
public:
    bool Apply(std::shared_ptr<UserDataBattleEffect> effectData, Ref<BattleCharacter> target) override;

private:
    bool OnApply() override;
    void OnEnd() override;

    /// Below 0 until the stance has taken hold.
    int backupLine = -1;
    Vec3 backupPosition;
};

class BattleEffectSleep : public BattleEffect {
    bool OnApply() override;
    void OnEnd() override {}
};

class BattleEffectStun : public BattleEffect {
    bool OnApply() override;
    void OnEnd() override;
};

/// This and the three below act through their stat changes alone.
class BattleEffectEventStat : public BattleEffect {
    bool OnApply() override { return true; }
    void OnEnd() override {}
};

class BattleEffectEventDamage : public BattleEffectEventStat {};

class BattleEffectEventAttrDamage : public BattleEffectEventStat {};

class BattleEffectEventCard : public BattleEffectEventStat {
public:
    Routine GetCardRoutine(int getCount) { return targetCharacter->GetCardsRoutine(getCount); }
};

}  // namespace game
