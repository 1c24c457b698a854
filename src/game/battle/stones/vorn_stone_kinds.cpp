// Nothing outside content names a kind of stone, so they need no header.

#include "engine/particles/particle_system.h"
#include "game/battle/battle_character.h"
#include "game/battle/cards/card.h"
#include "game/battle/formula_character.h"
#include "game/battle/stones/vorn_stone.h"
#include "game/core/fx_helper.h"
#include "game/gamedata/records/character_records.h"
#include "game/gamedata/records/item_records.h"

namespace game {

/// A stone with an effect, which it plays when it is put on and when it acts. The stone hangs on its wearer, and the
/// effect with it.
class VornStoneWithFX : public VornStone {
public:
    Ref<ParticleSystem> fxActuation;
    FIELDS(fxActuation)

protected:
    void OnEquip() override { FXHelper::Play(fxActuation); }
    void OnUnequip() override { fxActuation->GetObject()->SetActive(false); }
};

/// Heals the wearer by a share of the damage that it deals.
class VornStoneAbsorptionHP : public VornStoneWithFX {
    void EventAbsorptionHP(int damage) override {
        if (!CheckUse()) return;
        ownerCharacter->AddHP(static_cast<int>(stoneGameData->stat.value.value() * static_cast<float>(damage)));
        FXHelper::Play(fxActuation);
    }
};

/// Strengthens hits of one attribute, and glows while a card of that attribute runs.
class VornStoneAttrDamage : public VornStoneWithFX {
    static constexpr float kEquipGlowTime = 1;

    void OnEquip() override {
        FXHelper::Play(fxActuation);
        tween::After(this, kEquipGlowTime, [this] { FXHelper::Stop(fxActuation); });
    }

    void EventAttrDamage(AttackInfo& hit) override {
        if (stoneGameData->stat.kind != hit.attackAttr) return;
        hit.Power = FormulaCharacter::Nearest(stoneGameData->stat.value.value() * static_cast<float>(hit.Power));
    }

    void EventUseCard(const GameDataCard& cardDP) override {
        if (cardDP.attr == stoneGameData->stat.kind.Attr()) FXHelper::Play(fxActuation);
    }

    void EventUseEndCard(const GameDataCard&) override { FXHelper::Stop(fxActuation); }
};

/// Makes every card cheaper.
class VornStoneCardAPDown : public VornStone {
    void EventCard(Ref<Card> card) override { card->SetAPBonus(static_cast<int>(stoneGameData->stat.value.value())); }
};

/// A chance of a critical hit.
class VornStoneDamage : public VornStone {
    void EventDamage(AttackInfo& hit) override {
        if (CheckUse()) hit.criticalRate *= stoneGameData->stat.value.value();
    }
};

/// Draws cards when the gauge fills; a value of 0 fills the hand.
class VornStoneGetCard : public VornStone {
    void EventChargeAP() override {
        if (!CheckUse()) return;
        int count = static_cast<int>(stoneGameData->stat.value.value());
        if (count <= 0) count = ownerCharacter->characterUserData->cardHandMax;
        if (count == 1) {
            ownerCharacter->GetCard(/*isShowDisplay=*/true, /*isAutoHide=*/true);
        } else {
            ownerCharacter->StartRoutine(ownerCharacter->GetCardsRoutine(count));
        }
    }
};

/// The more wounded the wearer, the harder it hits. The row's options are pairs of an HP share and a multiplier.
class VornStoneHPBaseStatUp : public VornStoneWithFX {
public:
    Ref<ParticleSystem> fxActuationStart;
    FIELDS(fxActuationStart)

private:
    static constexpr int kNoBand = -1;
    static constexpr int kEmissionPerBand = 5;

    void OnEquip() override {
        fxActuationStart->GetObject()->SetActive(false);
        criticalValue = 1;
        useIndex = kNoBand;
        EventChangeHP();
    }

    void EventDamage(AttackInfo& hit) override { hit.criticalRate *= criticalValue; }

    void EventChangeHP() override {
        const int band = Band();
        criticalValue = band == kNoBand ? 1 : stoneGameData->options[2 * band + 1];
        if (band == kNoBand) {
            FXHelper::Stop(fxActuation);
        } else if (band < useIndex) {
            fxActuation->rate = static_cast<float>((BandCount() - band) * kEmissionPerBand);
            FXHelper::Play(fxActuation);
            FXHelper::Play(fxActuationStart);
        }
        useIndex = band;
    }

    int BandCount() const { return static_cast<int>(stoneGameData->options.size()) / 2; }

    int Band() const {
        for (int band = 0; band < BandCount() && ownerCharacter->IsAlive(); ++band) {
            if (ownerCharacter->HPRate() <= stoneGameData->options[2 * band]) return band;
        }
        return kNoBand;
    }

    float criticalValue = 1;
    int useIndex = kNoBand;
};

/// A chance to put a status effect on whoever survives a hit.
class VornStoneHitAttrBattleEffect : public VornStoneWithFX {
    void EventHitAttrBattleEffect(Ref<BattleCharacter> targetCharacter) override {
        if (!CheckUse()) return;
        const GameDataVornStone::_battleEffect& effect = stoneGameData->battleEffect;
        targetCharacter->AddBattleEffect(effect.id, effect.usingTime, effect.applyValue);
        FXHelper::Play(fxActuation);
    }
};

/// A chance to get a card's full cost back.
class VornStoneReturnAP : public VornStoneWithFX {
    void EventUseEndCard(const GameDataCard& cardDP) override {
        if (!CheckUse()) return;
        FXHelper::Play(fxActuation);
        ownerCharacter->AddAPCount(cardDP.tiar, /*withCooltimeFull=*/false);
    }
};

REGISTER_TYPE(VornStoneWithFX, VornStone)
REGISTER_TYPE(VornStoneAbsorptionHP, VornStoneWithFX)
REGISTER_TYPE(VornStoneAttrDamage, VornStoneWithFX)
REGISTER_TYPE(VornStoneCardAPDown, VornStone)
REGISTER_TYPE(VornStoneDamage, VornStone)
REGISTER_TYPE(VornStoneGetCard, VornStone)
REGISTER_TYPE(VornStoneHPBaseStatUp, VornStoneWithFX)
REGISTER_TYPE(VornStoneHitAttrBattleEffect, VornStoneWithFX)
REGISTER_TYPE(VornStoneReturnAP, VornStoneWithFX)

}  // namespace game
