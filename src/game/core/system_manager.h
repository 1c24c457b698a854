#pragma once

#include <memory>
#include <vector>

#include "game/core/mono_singleton.h"

namespace game {

class Achievement;
class BattleCharacter;
class Card;
struct UserDataAchievement;
struct UserDataEquipItem;
struct UserDataItem;
enum class EnumDataBattleAttr;

/// The game's event hub: battles and screens raise these, achievements and missions count them. It also owns the
/// player's achievement components.
class SystemManager : public MonoSingleton<SystemManager> {
public:
    using AttackerAndEnemy = Event<Ref<BattleCharacter>, Ref<BattleCharacter>>;

    /// Starts recording gained cards, and makes a component for each saved achievement. Calling it again, once the
    /// player's record has been replaced, makes them afresh.
    void Init();
    /// Those of one group, or all of them for group 0.
    std::vector<Ref<Achievement>> GetAchievements(int groupId) const;

    Event<Ref<Card>> onUsedCard;
    /// A hit's attribute countered a monster's.
    Event<EnumDataBattleAttr> onAttrCritical;
    AttackerAndEnemy onKillEnemy;
    /// Before and after the damage of every hit on a monster.
    AttackerAndEnemy onHitEnemyFirst;
    AttackerAndEnemy onHitEnemy;
    Event<> onElectricWave;
    Event<EnumDataBattleAttr> onChangeAttr;
    /// The hub has added the card to the player's collection before any other listener hears of it.
    Event<Ref<Card>> onGetCard;
    Event<int> onMissionClear;
    Event<std::shared_ptr<UserDataItem>> onGetItem;
    Event<std::shared_ptr<UserDataEquipItem>> onGetEquipItem;
    Event<std::shared_ptr<UserDataEquipItem>> onEquipItemUpgrade;

    std::vector<Ref<Achievement>> achievements;
    /// An achievement was completed, or its reward claimed.
    Event<> onUpdateAchivevment;

private:
    void AddAchievement(const std::shared_ptr<UserDataAchievement>& record);
    void RecordCard(Ref<Card> card);

    bool isListening_ = false;
};

}  // namespace game
