#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "engine/data/fields.h"
#include "game/gamedata/enum_data.h"
#include "game/player/player_enums.h"
#include "game/player/user_data_item.h"

namespace game {

using StatTable = std::map<EnumDataStat, int>;
/// A chance to change a stat table while it is being built.
using StatHook = std::function<void(StatTable&)>;

/// The saved half of a status effect, shared between the running effect and its owner's record.
struct UserDataBattleEffect {
    int id = 0;
    /// Seconds left. An effect that starts with 0 or less has no time limit.
    float usingTime = 0;
    float applyScale = 1;
    /// The relic stone that applied it, or 0.
    int usedVornStoneId = 0;
    FIELDS(id, usingTime, applyScale, usedVornStoneId)
};

struct UserDataDeckCard {
    void SizeUp(int count);

    int id = 0;
    /// Copies left to draw in this battle.
    int size = 0;
    /// Extra copies that every reset of the deck brings back.
    int sizeupCount = 0;
    /// Drawn first when a battle begins.
    bool getFirstCard = false;
    FIELDS(id, size, sizeupCount, getFirstCard)
};

/// One hero, monster or chest of a run, with the rules that change only its own numbers.
/// An id that the tables lack, a bad hand index or a hand card without a deck entry throws.
struct UserDataCharacter {
    UserDataCharacter() = default;
    /// A level-1 character with its starting deck, empty slots and full HP.
    UserDataCharacter(int characterId, BattleTeam team);

    /// A record for previews: its slots and stats are its own; its deck entries, effects and drops are this one's.
    std::shared_ptr<UserDataCharacter> ShallowCopy() const { return std::make_shared<UserDataCharacter>(*this); }

    int MaxExp() const;
    /// Returns the levels gained. Each heals; the stats grow only with the upgrades chosen for them.
    int AddExp(int addExp);
    void AddUpgradeItem(EnumDataCharacterUpgradeKind upgradeKind) { levelUpgrades.push_back(upgradeKind); }
    int GetUpgradeCount(EnumDataCharacterUpgradeKind kind) const;
    int UpgradeCountStat() const { return GetUpgradeCount(EnumDataCharacterUpgradeKind::Stat); }
    /// Rebuilds `stats` and what follows from them. The first hook runs after each piece of equipment; the second runs
    /// last, once the gauge's length is fixed, so what it does to `Speed` changes the fill rate instead.
    void StatUpdate(const StatHook& onCustomEquipItemUpdate = {}, const StatHook& onCustomStatUpdate = {});

    /// Fills the gauge and tells whether it is full. Neither clamps nor resets it.
    bool TimeUpdate(float dt);
    /// A negative size spends AP. The gauge stays full while AP is at its cap.
    void AddAP(int apSize, bool withCooltimeFull);

    /// Ignores a slot that the character does not have.
    void SetEquipItem(int index, std::uint64_t createId);
    void UnsetEquipItem(int index) { equipItemCreateIds.at(index) = 0; }
    /// Adds the character's default weapon, if it has one, to the run and to the first slot.
    void SettingBaseEquipItem();
    EnumDataBattleAttr GetWeaponAttr() const;

    void ResetDeckCard();
    void SetFirstCard(int cardId);
    void AddDeckCard(int cardId);
    /// The first deck entry of that card, or null.
    std::shared_ptr<UserDataDeckCard> HasDeckCard(int cardId) const;
    bool IsHasDeckCard(int cardId) const { return HasDeckCard(cardId) != nullptr; }
    bool CheckHasDeckCards() const { return GetDeckCardCount() > 0; }
    int GetDeckCardCount() const;
    /// Draws a card and returns its id, or 0 when it was meant for a hand that is full. An empty deck still yields one.
    int GetCard(bool isAddHand);
    void AddHandCard(int cardId);
    void HandCardToDeck(int handIndex);
    /// A played card leaves the hand and does not return to the deck.
    void UsedCard(int index);
    /// Puts a hand card back, draws another into its place and returns the new card's id.
    int ChangeHandCard(int index);
    void ReturnHandCards();
    /// Counts a draw from an empty deck and returns how many came before it in this battle.
    int CardDamageCount() { return cardDamageCount++; }

    int id = 0;
    std::uint64_t createId = 0;
    int level = 0;
    int exp = 0;
    BattleTeam team = BattleTeam::My;
    StatTable stats;
    std::vector<EnumDataCharacterUpgradeKind> levelUpgrades;
    int apCount = 0;
    int apMaxCount = 0;
    /// AP gained each time the gauge fills.
    int apGetCount = 0;
    std::vector<std::shared_ptr<UserDataDeckCard>> cardDeck;
    std::vector<int> cardHandIds;
    int cardHandMax = 0;
    int cardDamageCount = 0;
    /// First cards drawn since the deck was reset.
    int cardGetCount = 0;
    /// Per slot, the `createId` of a piece in the run's equipment, or 0.
    std::vector<std::uint64_t> equipItemCreateIds;
    int hp = 0;
    std::map<EnumDataBattleAttr, int> attrBonus;
    std::map<EnumDataBattleAttr, int> attrResistances;
    EnumDataBattleAttr nowAttr = EnumDataBattleAttr::None;
    std::vector<std::shared_ptr<UserDataBattleEffect>> battleEffects;
    int killedByCharacterId = 0;
    float bodyScale = 0;
    int dropId = 0;
    /// Rolled once and kept, so that a reload yields the same loot.
    std::vector<std::shared_ptr<UserDataDropItem>> dropItems;
    int boxId = 0;
    float cooltime = 0;
    float cooltimeSpeed = 1;
    /// The card that a monster will play next, or 0.
    int reserveUseCardId = 0;
    FIELDS(id, createId, level, exp, team, stats, levelUpgrades, apCount, apMaxCount, apGetCount, cardDeck, cardHandIds,
           cardHandMax, cardDamageCount, cardGetCount, equipItemCreateIds, hp, attrBonus, attrResistances, nowAttr,
           battleEffects, killedByCharacterId, bodyScale, dropId, dropItems, boxId, cooltime, cooltimeSpeed,
           reserveUseCardId)

    /// The gauge's length in seconds. Not saved: every `StatUpdate` works it out.
    float cooltimeMax = 0;

private:
    int GaugeLength() const;
    UserDataDeckCard& DeckEntry(int cardId) const;
    UserDataDeckCard* TakeScriptedDraw();
    UserDataDeckCard& PickRandomDraw() const;
};

}  // namespace game
