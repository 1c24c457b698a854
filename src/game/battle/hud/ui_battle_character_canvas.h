#pragma once

#include <memory>
#include <vector>

#include "engine/ui/fwd.h"
#include "game/core/engine.h"
#include "game/player/player_enums.h"

namespace game {

class BattleCharacter;
class Card;
class UIBar;
class UICharacterStatusBar;
class UICooltimeBar;
struct UserDataCharacter;

/// The bars and numbers that float over a hero, a monster or a chest. Its character keeps its origin above its head.
class UIBattleCharacterCanvas : public Component {
public:
    using Record = std::shared_ptr<UserDataCharacter>;

    Ref<UIBattleCharacterCanvas> Setting(const Record& userDataCharacter);
    void Reflash(const Record& userDataCharacter);

    void NormalMode();
    void Empty();
    void BattleMode();
    void ClearMode();
    void DeadMode();
    void TurnMode(bool isTurn);

    void SetHP(const Record& data);
    void AddHP(float value, bool isPrintValue);
    void SetCooltimeValue(float value);
    /// Only a hero's is shown.
    void SetAPCount(int count, int max);
    void SetExp(const Record& data);
    void AddExp(float value);

    void ShowDamage(int damageValue, float criticalRate);
    void ShowHealNumber(int healValue);
    /// A card that was drawn, or that a monster will play next.
    void ShowGetCard(Ref<BattleCharacter> character, int cardId, bool isAutoHide);
    void ClearGetCards(bool withAnimate);
    /// Enlarges it, with all its details, while a card is aimed at its character.
    void OverView(bool isOver);

    Ref<RectTransform> pivot;
    Ref<Transform> rootStatUI;
    Ref<Label> levelTextMesh;
    Ref<UIBar> hpBar;
    Ref<UICooltimeBar> cooltimeBar;
    Ref<UIBar> expBar;
    Ref<Label> damageNormalTextMesh;
    Ref<Label> damageCriticalTextMesh;
    Ref<Label> healTextMesh;
    Ref<RectTransform> getCardFrame;
    Ref<Card> cardTemplate;
    Ref<UICharacterStatusBar> statusBar;
    Ref<Label> enemyMethodText;
    Ref<Object> SearchExclamationMark;
    /// All but the floating numbers. It makes way for its neighbours, and a hero's is drawn at `heroPlateScale`.
    Ref<RectTransform> plate;
    float heroPlateScale = 1;
    /// Takes back some of the enlarged view's growth from a monster's plate, which is large already.
    float enlargedPlateScale = 1;
    /// What a hero's plate leaves to the hero's frame.
    std::vector<Ref<Object>> monsterOnly;
    /// Behind a monster's enlarged plate.
    Ref<Object> detailsBackground;
    FIELDS(pivot, rootStatUI, levelTextMesh, hpBar, cooltimeBar, expBar, damageNormalTextMesh, damageCriticalTextMesh,
           healTextMesh, getCardFrame, cardTemplate, statusBar, enemyMethodText, SearchExclamationMark, plate,
           heroPlateScale, enlargedPlateScale, monsterOnly, detailsBackground)

    /// The parent's, in which the canvas is placed.
    Ref<RectTransform> rectTransform;
    BattleTeam team = BattleTeam::My;
    float cooltimeMax = 0;
    std::vector<Ref<Card>> showCards;

private:
    void ResetPose();
    void ShowBars(bool hp, bool cooltime, bool exp);
    void KillPoseTweens();

    /// As the template has them.
    Vec2 savePositionUI;
    Vec2 saveGetCardAP;
    bool isPoseSaved_ = false;
    bool isTurn_ = false;
};

}  // namespace game
