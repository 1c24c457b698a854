/*
 * Gives the graph actions their common lookups: whose graph they run in, the card's row, the cost
 * to wait for, and the characters within reach. The component lookups throw when the component is
 * absent, so an action placed in the wrong kind of graph stops there. Both target searches turn
 * the team into the one the user sees before they ask DungeonManager.
 */
#include "game/battle/actions/battle_action.h"

#include "game/battle/actions/card_fsm.h"
#include "game/battle/cards/card.h"
#include "game/dungeon/dungeon_manager.h"
#include "game/gamedata/game_data_manager.h"

namespace game {

Ref<BattleCharacter> BattleAction::GraphCharacter() const {
    const auto character = GetObject()->GetComponent<BattleCharacter>();
    if (!character) throw Error("this action belongs in a monster's graph, beside its BattleCharacter");
    return character;
}

Ref<CardFSM> BattleAction::GraphCard() const {
    const auto card = GetObject()->GetComponent<CardFSM>();
    if (!card) throw Error("this action belongs in a card's graph, beside its CardFSM");
    return card;
}

// Reads the row that CardFSM::Init stored, so Init must have run before any action asks for it.
const GameDataCard& BattleAction::CardRow() const {
    return *GraphCard()->cardDP;
}

int BattleAction::NeededAP(const Var<int>& savedAP, const Var<Ref<Card>>& useCard) const {
    return useCard.IsSet() ? Get(useCard)->cardDP->tiar.value() : Get(savedAP);
}

std::optional<BattleAction::Characters> BattleAction::LegalTargets(Ref<BattleCharacter> user,
                                                                   const GameDataCard& card) {
    return DungeonManager::Instance().GetBattleCharacters(DungeonManager::GetTargetTeam(user, card.target.team),
                                                          card.target.method, card.target.mos, /*withoutShadow=*/true);
}

BattleAction::Characters BattleAction::FindCharacters(Ref<BattleCharacter> user, EnumDataTargetTeam team,
                                                      EnumDataTargetMethod method, EnumDataMOS mos,
                                                      bool withoutShadow) {
    // A missing list becomes the user alone, while a list that is found but empty stays empty.
    // LegalTargets hands the missing list on instead.
    return DungeonManager::Instance()
        .GetBattleCharacters(DungeonManager::GetTargetTeam(user, team), method, mos, withoutShadow)
        .value_or(Characters{user});
}

// The id is tested first because the table is indexed with it.
bool BattleAction::IsEffectOfType(const GameDataCard::_battleEffect& entry, EnumDataBattleEffectType type) {
    return entry.id.has_value() && GameDataManager::GetData().gameDataBattleEffect[entry.id].effectType.value() == type;
}

}  // namespace game
