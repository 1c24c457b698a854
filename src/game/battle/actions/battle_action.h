#pragma once

#include <optional>
#include <vector>

#include "engine/graph/graph_action.h"
#include "game/battle/battle_character.h"
#include "game/gamedata/records/character_records.h"

namespace game {

class CardFSM;

/// The base of the game's own graph actions, which docs/cards.md lists.
///
/// A graph must reach its end whatever has happened in the battle, so an action whose target is empty skips its effect
/// and still finishes.
class BattleAction : public GraphAction {
protected:
    using Characters = std::vector<Ref<BattleCharacter>>;
    using CharacterVar = Var<Ref<BattleCharacter>>;
    using ObjectVar = Var<Ref<Object>>;

    /// The monster that carries this graph. Throws in a card's graph.
    Ref<BattleCharacter> GraphCharacter() const;
    /// Both throw in a monster's graph.
    Ref<CardFSM> GraphCard() const;
    const GameDataCard& CardRow() const;

    /// The listed cost of `useCard` when that is set, else `savedAP`.
    int NeededAP(const Var<int>& savedAP, const Var<Ref<Card>>& useCard) const;

    /// Whom `user` may aim the card at; nothing for a card that acts on its user.
    static std::optional<Characters> LegalTargets(Ref<BattleCharacter> user, const GameDataCard& card);
    /// `team` is as `user` sees it, and `Self` is the user alone.
    static Characters FindCharacters(Ref<BattleCharacter> user, EnumDataTargetTeam team, EnumDataTargetMethod method,
                                     EnumDataMOS mos, bool withoutShadow);
    static bool IsEffectOfType(const GameDataCard::_battleEffect& entry, EnumDataBattleEffectType type);
};

}  // namespace game
