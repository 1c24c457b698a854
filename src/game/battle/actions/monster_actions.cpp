// How a monster's own graph chooses a card, waits until it can pay for it, and plays it.

#include <algorithm>

#include "game/battle/actions/battle_action.h"
#include "game/battle/battle_character_display.h"
#include "game/battle/cards/card.h"
#include "game/core/shuffe_utility.h"
#include "game/dungeon/dungeon_manager.h"

namespace game {
namespace {

using Cards = std::vector<Ref<Card>>;

// Choose keeps this card out of the Random draw for a monster whose line is above 0, unless the
// hand holds nothing else. The other modes can still pick it.
constexpr int kFrontLineCardId = 26;

// Throws instead of returning an empty reference, so callers use the result untested. When the
// hand holds the same id twice, the first one is returned.
Ref<Card> FindCard(const Cards& hand, int id) {
    const auto found = std::ranges::find_if(hand, [id](Ref<Card> card) { return card->id == id; });
    if (found == hand.end()) throw Error("the monster holds no card " + std::to_string(id));
    return *found;
}

/// All of them, when no other would be left.
Cards Without(const Cards& cards, int id) {
    // Works on a copy, so the monster's hand is untouched. Every card with the id goes: from ids
    // 26, 7, 26 only 7 is left, while 26, 26 comes back whole, so a hand with cards never yields
    // an empty choice.
    Cards others = cards;
    std::erase_if(others, [id](Ref<Card> card) { return card->id == id; });
    return others.empty() ? cards : others;
}

}  // namespace

class PMCASelectCard : public BattleAction {
public:
    NESTED_ENUM(Mode, Random, ID, Index, RandomAndIndexOver)

    Mode mode = Mode::Random;
    Var<int> modeValue;
    Var<Ref<Card>> useCard;
    Var<int> lastUsedCardId;
    FIELDS(mode, modeValue, useCard, lastUsedCardId)

private:
    void OnEnter() override {
        const Ref<BattleCharacter> monster = GraphCharacter();
        const int reservedId = monster->characterUserData->reserveUseCardId;
        // A reserved id other than 0 overrules the mode, and 0 means that nothing is reserved. The
        // chosen card is then reserved in turn. Its id is saved only after the choice, because
        // Draw has to compare against the previous card.
        const Ref<Card> card = reservedId != 0 ? FindCard(monster->hasCards, reservedId) : Choose(monster);
        monster->ReserveUseCard(card->id);
        Set(useCard, card);
        Set(lastUsedCardId, card->id);
        Finish();
    }

    Ref<Card> Choose(Ref<BattleCharacter> monster) const {
        const Cards& hand = monster->hasCards;
        switch (mode) {
            case Mode::ID: return FindCard(hand, Get(modeValue));
            // The index must lie inside the hand, else this throws.
            case Mode::Index: return hand.at(Get(modeValue));
            case Mode::RandomAndIndexOver:
                // Draws among the cards from modeValue onward: with 2, the first two cards of the
                // hand are left out.
                return hand.at(App().GetRandom().Range(Get(modeValue), static_cast<int>(hand.size())));
            case Mode::Random: break;
        }
        // The first card is taken from the whole hand, not from the filtered choices, so it keeps
        // its right to repeat even if the filter has removed cards. An empty hand throws here.
        return Draw(monster->line > 0 ? Without(hand, kFrontLineCardId) : hand, hand.at(0));
    }

    /// Only the first card of the hand may come twice running.
    Ref<Card> Draw(const Cards& choices, Ref<Card> firstCard) const {
        const Ref<Card> card = ShuffeUtility::RandomValue(choices);
        // Suppose the choices are 5, 7 and 9, with 5 first in the hand and 7 used last. Drawing 5
        // or 9 stands, and drawing 7 leads to a second draw between 5 and 9. If every choice has
        // the id 7, Without returns them all and the repeat is allowed.
        if (card == firstCard || card->id != Get(lastUsedCardId)) return card;
        return ShuffeUtility::RandomValue(Without(choices, card->id));
    }
};

class PMCAGetCard : public BattleAction {
public:
    Var<Ref<Card>> useCard;
    FIELDS(useCard)

private:
    void OnEnter() override {
        // Takes the first card without reserving it or noting it as last used, unlike
        // PMCASelectCard.
        Set(useCard, GraphCharacter()->hasCards.at(0));
        Finish();
    }
};

/// A card with two such effects is twice as likely.
class PMCAFindBattleEffectCard : public BattleAction {
public:
    EnumDataBattleEffectType effectType = EnumDataBattleEffectType::Heal;
    Var<Ref<Card>> useCard;
    FIELDS(effectType, useCard)

private:
    void OnEnter() override {
        Cards candidates;
        for (const Ref<Card> card : GraphCharacter()->hasCards) {
            for (const auto& entry : card->cardDP->battleEffect) {
                if (IsEffectOfType(entry, effectType)) candidates.push_back(card);
            }
        }
        // With no candidate the variable is emptied, so a card from an earlier round does not
        // linger, and PMCACheckCard can branch on it.
        Set(useCard, candidates.empty() ? nullptr : ShuffeUtility::RandomValue(candidates));
        Finish();
    }
};

class PMCAWaitReady : public BattleAction {
    void OnEnter() override { FinishAfter(WaitReady(GraphCharacter())); }

    static Routine WaitReady(Ref<BattleCharacter> monster) {
        // The lambda refers to the routine's own parameter, which lives as long as the routine
        // does, so it stays valid through the wait.
        co_await WaitUntil([&] { return monster->IsReadyState(); });
    }
};

/// Takes the battle's turn, which only the end of a card gives back: the graph must go on to play one.
class PMCAWaitAP : public BattleAction {
public:
    Var<int> savedAP;
    Var<Ref<Card>> useCard;
    FIELDS(savedAP, useCard)

private:
    // The cost is worked out once on entry, while the monster's AP is read anew at each test.
    void OnEnter() override { FinishAfter(TakeTurn(GraphCharacter(), NeededAP(savedAP, useCard))); }

    static Routine TakeTurn(Ref<BattleCharacter> monster, int neededAP) {
        DungeonManager& dungeon = DungeonManager::Instance();
        co_await WaitUntil([&] {
            // All three must hold in the same test. Once one waiting monster has pushed Acting,
            // the state is no longer Battle, which holds the others back until the turn is
            // returned.
            return monster->APCount() >= neededAP && dungeon.state() == DungeonState::Battle &&
                   !dungeon.IsBattleDecided();
        });
        monster->SetStateAction();
        dungeon.PushState(DungeonState::Acting);
    }
};

/// A `target` variable that is empty plays the card at nobody.
class PMCAUseCard : public BattleAction {
public:
    Var<Ref<Card>> useCard;
    CharacterVar target;
    GraphEvent targetErrorEvent;
    FIELDS(useCard, target, targetErrorEvent)

private:
    void OnEnter() override {
        // A variable that was never bound sends the error event, which is different from a bound
        // one that is empty.
        if (!target.IsSet()) return Send(targetErrorEvent);
        FinishAfter(Play(GraphCharacter()));
    }

    Routine Play(Ref<BattleCharacter> monster) {
        monster->Display->SetActive(false);
        Get(useCard)->Use(Get(target));
        // The wait depends on the Acting state that PMCAWaitAP pushed, so that action has to come
        // earlier in the graph. The display stays hidden until the state changes.
        co_await WaitWhile([] { return DungeonManager::Instance().GetDungeonState() == DungeonState::Acting; });
        monster->Display->SetActive(true);
        // Both variables are emptied after the wait, so the graph's next round does not start with
        // this round's target and card.
        Set(target, nullptr);
        Set(useCard, nullptr);
    }
};

class PMCAFinishCard : public BattleAction {
    void OnEnter() override {
        GraphCharacter()->ResetCooltime(/*withAP=*/true);
        Finish();
    }
};

REGISTER_TYPE(PMCASelectCard, GraphAction)
REGISTER_TYPE(PMCAGetCard, GraphAction)
REGISTER_TYPE(PMCAFindBattleEffectCard, GraphAction)
REGISTER_TYPE(PMCAWaitReady, GraphAction)
REGISTER_TYPE(PMCAWaitAP, GraphAction)
REGISTER_TYPE(PMCAUseCard, GraphAction)
REGISTER_TYPE(PMCAFinishCard, GraphAction)

}  // namespace game
