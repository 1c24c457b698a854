#pragma once

#include <memory>

#include "game/battle/effects/effect_bar_kind.h"
#include "game/core/engine.h"

namespace engine {
class ParticleSystem;
}

namespace game {

class BattleCharacter;
class UIBattleCharacterCanvas;
struct UserDataBattleEffect;
struct UserDataCharacter;

/// A character's marks and effects in the world, and the only way to its floating canvas. While it has no canvas,
/// whatever is meant for one is dropped.
class BattleCharacterDisplay : public Component {
public:
    using Record = std::shared_ptr<UserDataCharacter>;

    Ref<BattleCharacterDisplay> Setting(const Record& characterData, Ref<UIBattleCharacterCanvas> newCanvas);
    void SetActive(bool active);
    /// The canvas alone, and only while the display is active.
    void ShowCanvas(bool isShown);
    void ShowStatUI(bool isShown);
    /// Keeps the canvas over a point of the world.
    void PlaceCanvas(Vec3 worldPoint);
    void Reflash(const Record& characterData);

    void NormalMode();
    void BattleMode();
    void DeadMode();
    void ClearMode();
    void Empty();
    void TurnMode(bool isTurn);
    void OverView(bool isOver);

    void SetHP(const Record& characterData);
    void AddHP(float val, bool isPrintValue);
    void SetCooltimeValue(float val);
    void SetAPCount(int size, int maxCount);
    void SetExp(const Record& characterData);
    void AddExp(float val);

    void ShowDamage(int damageValue, float criticalRate);
    void ShowHealNumber(int healValue);
    void ShowGetCard(Ref<BattleCharacter> battleCharacter, int cardId, bool isAutoHide);
    void ClearGetCards(bool withAnimate);
    void ShowEffectBar(EffectBarKind kind, std::shared_ptr<UserDataBattleEffect> effectData);
    void HideEffectBar(EffectBarKind kind);

    /// Holds the marks, above the character's head.
    Ref<Transform> rootUI;
    Ref<ParticleSystem> fxChargeAP;
    Ref<ParticleSystem> fxWarp;
    Ref<ParticleSystem> fxWarpReturn;
    Ref<Object> searchingMark;
    Ref<Object> SearchExclamationMark;
    FIELDS(rootUI, fxChargeAP, fxWarp, fxWarpReturn, searchingMark, SearchExclamationMark)

    Ref<UIBattleCharacterCanvas> canvas;
};

}  // namespace game
