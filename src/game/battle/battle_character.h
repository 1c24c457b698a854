#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/tween/tween.h"
#include "game/battle/attack_info.h"
#include "game/battle/effects/effect_bar_kind.h"
#include "game/core/engine.h"
#include "game/player/user_data_character.h"

namespace engine {
class Animator;
class CapsuleCollider;
class Collider;
class MeshEffect;
class NavAgent;
class Rigidbody;
}  // namespace engine

namespace game {

class BattleCharacterDisplay;
class BattleCharacterSpriteShadow;
class BattleEffect;
class BattleItem;
class Card;
class EquipItemOption;
class UIBattleCharacterCanvas;
class UICharacterInfoFrame;
class VornStone;
enum class Quality;
struct GameDataCharacter;

/// A hero, monster or chest in the world. Its record holds the numbers; this binds them to a figure and owns its cards,
/// status effects, relic stones and weapon options. Each group below has a source file of its own.
class BattleCharacter : public Component {
public:
    /// The gauge runs only in `Ready`.
    NESTED_ENUM(State, Init, Moving, Ready, Action, Died, Searching)
    NESTED_ENUM(HandlerKind, Foot, Head, HandR, HandL, Center)

    struct Handler {
        HandlerKind kind = HandlerKind::Foot;
        Ref<Transform> handler;
        FIELDS(kind, handler)
    };

    using HandlerList = std::vector<Handler>;
    using Callback = std::function<void(Ref<BattleCharacter>)>;

    static constexpr int kCounterAttackCardId = 1;

    int ID() const { return characterUserData->id; }
    std::uint64_t CreateID() const { return characterUserData->createId; }
    BattleTeam team() const { return characterUserData->team; }
    const StatTable& stats() const { return characterUserData->stats; }
    int GetStatValue(EnumDataStat kind) const { return stats().at(kind); }
    int HP() const { return characterUserData->hp; }
    int MaxHP() const { return GetStatValue(EnumDataStat::Hp); }
    float HPRate() const { return static_cast<float>(HP()) / static_cast<float>(MaxHP()); }
    int Speed() const { return GetStatValue(EnumDataStat::Speed); }
    int APCount() const { return characterUserData->apCount; }
    int MaxAPCount() const { return characterUserData->apMaxCount; }
    bool IsMaxAPCount() const { return APCount() >= MaxAPCount(); }
    int HandCardCount() const { return static_cast<int>(characterUserData->cardHandIds.size()); }
    bool IsAlive() const { return HP() > 0; }
    bool IsDead() const { return !IsAlive(); }
    bool IsPlayer() const { return team() == BattleTeam::My; }
    bool IsEnemy() const { return team() == BattleTeam::Enemy; }
    bool IsInitState() const { return state == State::Init; }
    bool IsReadyState() const { return state == State::Ready; }

    // Set-up, the body and the pointer: battle_character.cpp

    void Setting(std::shared_ptr<UserDataCharacter> udc, float scale, Ref<UIBattleCharacterCanvas> canvas,
                 Callback onSelected = {});
    /// Leaves nothing of an earlier life: call it after giving the character another record, new or restored. The
    /// record itself is left as it is.
    void SettingBase();
    /// A new monster's gauge starts partly full.
    void SettingAggressive();
    /// Once it stands in its place: its saved effects take hold, and with no HP it dies.
    void SettingComplete();
    /// Gives back all that it took from the pool, its canvas too, and then itself.
    void Release();
    void StatUpdate();
    void DayUpdate();
    void WeatherUpdate();

    bool IsMosGround() const;
    bool IsMosSky() const;
    float Radius() const;
    Vec3 ColliderCenter() const;
    Vec3 CenterPosition() const;
    /// The front of its body.
    Vec3 HitPosition() const;
    /// Empty when the figure has none of that kind.
    Ref<Transform> GetHandlerTransform(HandlerKind kind) const;

    /// Shows or hides the figure with the numbers over it, but not its other marks.
    void SetActive(bool active);
    void ChangeLayer(Layer layer);
    void Hide(bool showFX = false);
    /// Shows or hides the enlarged view of its numbers.
    void OverUI(bool isOver);
    void OnPointerDown() override;
    void OnPointerUp() override;
    void OnPointerExit() override;

    // Weapons, relic stones and the attribute's aura: battle_character_equipment.cpp

    /// Puts on what the record's slots hold, in place of what it wore.
    void SettingWeapon();
    /// For a weapon the caller refreshes the stats.
    void SetEquipItem(int index, std::shared_ptr<UserDataEquipItem> equipItemData);
    void UnsetEquipItem(int index, int stoneId);
    void SetWeaponId(int id);
    void CreateStoneEffect(int stoneId);
    void RemoveStoneEffect(Ref<VornStone> stone);
    void ChangeAttr(EnumDataBattleAttr attr, bool isUpdateData);

    // Status effects: battle_character_effects.cpp

    void CreateBattleEffect(std::shared_ptr<UserDataBattleEffect> effectData, bool isAddUserData);
    /// A new effect, saved with the record. A `usingTime` of 0 has no limit.
    void AddBattleEffect(int id, float usingTime, float applyScale);
    void SettingBattleEffects();
    void RemoveBattleEffect(Ref<BattleEffect> effect, bool isStatUpdate);
    /// Also takes off every relic stone.
    void ResetBattleEffectsAndAttr(bool withProvoke, bool isStatUpdate);
    /// The first effect of that id that is not ending, or none.
    Ref<BattleEffect> FindBattleEffect(int id) const;
    Ref<BattleEffect> FindBattleEffect(EnumDataBattleEffectType type) const;
    bool ContainsAttrEffect(EnumDataBattleAttr attr) const;
    /// It carries a stealth effect.
    bool IsShadowed() const;
    void ShowBattleEffectStatusItem(EffectBarKind kind, std::shared_ptr<UserDataBattleEffect> effectData);
    void HideBattleEffectStatusItem(EffectBarKind kind);
    /// False for an item that is no scroll, and, with an alert, for one whose effect it already carries.
    bool UseConsumableItem(int itemId);

    // Walking, searching and warping: battle_character_move.cpp

    /// `onMoveEnd` always comes, unless the character is set up afresh or deactivated on the way.
    void Move(Vec3 position, Quat rotation, Callback onMoveEnd);
    /// A short slide to a new standing place.
    void StepTo(Vec3 position);
    void Search(Ref<Transform> target, std::function<void()> onArrived);
    /// Leaves the animator frozen.
    void SearchFind(std::function<void()> onCompleted);
    void SearchEnd();
    void Warp();
    void WarpEnd();
    void WarpReturn();
    void AddAnimatorTag(const std::string& tag);
    void RemoveAnimatorTag(const std::string& tag);

    // The gauge, AP, cards and HP: battle_character_turn.cpp

    void BattleReady();
    void TimeUpdate(float dt);
    /// A negative size spends AP. Returns the new count.
    int AddAPCount(int size, bool withCooltimeFull);
    void ResetCooltime(bool withAP);
    /// None when the hand is full. A draw from an empty deck hurts.
    Ref<Card> GetCard(bool isShowDisplay, bool isAutoHide);
    /// Draws one after another over the character's head, holding the dungeon in `Event` meanwhile.
    Routine GetCardsRoutine(int count);
    /// Marks a hand card for exchange at the end of the turn, or takes its mark off.
    void ReserveChangeCard(Ref<Card> card);
    void Turn(bool isTurn);
    /// A monster chooses its next card; only then does its gauge run.
    void ReserveUseCard(int cardId);
    void OnUsedCard(Ref<Card> card);
    void OnUseCardEnd();
    /// Neither raises the dead.
    void SetStateReady();
    void SetStateAction();
    /// Shown as a heal or a loss. Returns the new HP.
    int AddHP(int val);
    void SetHP(int newHP);
    void BattleClear();
    void BattleEnd();
    void Restore(int recoveryHP);

    // Hits, death and loot: battle_character_damage.cpp

    void Damage(AttackInfo attackInfo);
    /// A `deadId` of 0 has no death animation, and counts as removing itself.
    void Dead(int deadId);
    /// Vanishes without loot.
    void SelfDead();
    void ItemDrop();

    Ref<Object> rootMeshObject;
    HandlerList handlers;
    Ref<BattleCharacterDisplay> displayTemplate;
    /// Just above the head, at scale 1.
    Vec3 displayLocalPosition;
    /// Templates, played where it falls and where it leaves its loot.
    Ref<Object> fxDead;
    Ref<Object> fxVanish;
    FIELDS(rootMeshObject, handlers, displayTemplate, displayLocalPosition, fxDead, fxVanish)

    std::shared_ptr<UserDataCharacter> characterUserData;
    const GameDataCharacter* characterGameData = nullptr;
    State state = State::Init;
    Ref<BattleCharacterDisplay> Display;
    /// Only heroes have one.
    Ref<UICharacterInfoFrame> infoFrame;
    Ref<Object> weaponObject;

    Ref<Animator> animator;
    Ref<NavAgent> agent;
    Ref<Rigidbody> RB;
    Ref<Collider> coll;
    Ref<CapsuleCollider> capsuleCollider;

    /// 0 is the back line. `firstLine` is where a monster's spot placed it.
    int line = 0;
    int firstLine = 0;
    /// Its standing place, to which it returns after an action.
    Vec3 savePosition;
    Quat saveRotation;
    /// What it keeps turning toward, if anything.
    Ref<Transform> targetTransform;
    /// Root motion moves the object.
    bool customAction = false;
    /// Whom an `AttackControl` strikes.
    Ref<BattleCharacter> AttackTarget;

    /// A hero's hand, in order; a monster's deck.
    std::vector<Ref<Card>> hasCards;
    std::vector<Ref<Card>> reserveChangeCards;
    std::vector<Ref<BattleEffect>> usedBattleEffects;
    std::vector<Ref<VornStone>> eqippedVornStones;
    std::vector<Ref<EquipItemOption>> eqippedOptions;

    /// 0 has no drop table, and -1 never drops.
    int dropId = 0;
    std::vector<Ref<BattleItem>> dropItems;
    std::shared_ptr<UserDataCharacter> dropCharacterData;

    /// A hero's gauge is full.
    Callback onSelected;
    Callback onSelectDown;
    Callback onSelectUp;
    /// With whether it removed itself.
    Event<Ref<BattleCharacter>, bool> onDead;

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;
    void OnLateUpdate() override;

    void FindParts();
    void ShedBelongings();
    void ResetFigure();
    void SetGraphEnabled(bool enabled);
    void OnChangedQuality(Quality quality);
    bool IsLivingMonster() const { return characterUserData && IsEnemy() && IsAlive(); }
    Routine HideOverUIRoutine();

    void HoldWeapon(int id, int weaponId);
    void UnsetOptions();
    void UnequipStones();
    void RemoveAura();

    void ApplyEffectStats(StatTable& table);
    void EndAllEffects();
    void DismissAllEffects();

    Routine MoveRoutine(Vec3 position, Quat rotation);
    Routine SearchRoutine(Ref<Transform> target, std::function<void()> onArrived);
    Routine SearchFindRoutine(std::function<void()> onCompleted);
    void StopWalking();
    void OnAnimatorMove();

    void Charge();
    void TakeEmptyDeckDamage();
    int HandIndex(Ref<Card> card) const;
    void RecycleCards();
    void RefreshAP();
    void RefreshCooltime();

    int CalcDamage(AttackInfo& attackInfo);
    void ShowImpact(const AttackInfo& attackInfo);
    void Flash(Color color);
    void DieOf(const AttackInfo& attackInfo);
    void ReelFrom(const AttackInfo& attackInfo);
    bool CanCounterAttack() const;
    static void AnnounceCounterAttacks();
    Routine CounterAttackRoutine(Ref<BattleCharacter> targetCharacter);
    Routine ItemDropRoutine();
    void RollDrops();
    void RecycleLoot();

    EnumDataBattleAttr appliedAttr = EnumDataBattleAttr::None;
    std::vector<Ref<MeshEffect>> meshEffecters;
    Ref<BattleCharacterSpriteShadow> spriteShadow;
    Tween changeWeaponItr;
    RoutineHandle overUIRoutine;
    Ticks startMouseDownTicks = 0;

    /// Every effect that was applied to it and may still be showing, whether it holds or not.
    std::vector<Ref<BattleEffect>> appliedEffects_;
    RoutineHandle walk_;
    std::vector<Callback> onMoveEnd_;
    RoutineHandle pendingDrop_;
    Tween step_;
    Tween flash_;
    Ref<BattleCharacter> counterTarget_;
    bool isCounterAttacking_ = false;
    /// The AP for this filling of the gauge has been given.
    bool isCharged_ = false;
};

}  // namespace game
