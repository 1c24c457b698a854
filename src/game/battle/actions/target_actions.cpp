// Finding targets, and working through arrays of them.

#include <algorithm>

#include "game/battle/actions/battle_action.h"
#include "game/battle/cards/card.h"
#include "game/core/shuffe_utility.h"

namespace game {
namespace {

// The projection by which both searches below compare. It ranks by the share of HP left, not by
// the amount: 50 of 100 is 0.5 and so weaker than 30 of 40, which is 0.75.
float HPRateOf(Ref<BattleCharacter> character) {
    return character->HPRate();
}

/// Both give the first of equals.
Ref<BattleCharacter> Healthiest(const std::vector<Ref<BattleCharacter>>& characters) {
    // The search over an empty list returns its end, which must not be dereferenced, so that case
    // is answered first.
    return characters.empty() ? nullptr : *std::ranges::max_element(characters, {}, HPRateOf);
}

Ref<BattleCharacter> Weakest(const std::vector<Ref<BattleCharacter>>& characters) {
    return characters.empty() ? nullptr : *std::ranges::min_element(characters, {}, HPRateOf);
}

}  // namespace

// A monster picks the one target for its card, at random or by HP share, from those that the card
// may legally reach.
class PMCAGetTarget : public BattleAction {
public:
    NESTED_ENUM(Method, Random, TopHP, LowHP)

    Var<Ref<Card>> useCard;
    Method targetMethod = Method::Random;
    bool targetIncludeSelf = true;
    CharacterVar targetObject{"target"};
    GraphEvent nothingEvent;
    FIELDS(useCard, targetMethod, targetIncludeSelf, targetObject, nothingEvent)

private:
    void OnEnter() override {
        const Ref<BattleCharacter> monster = GraphCharacter();
        // The card is read straight away, so useCard has to be filled before this action runs.
        const std::optional<Characters> legal = LegalTargets(monster, *Get(useCard)->cardDP);
        // No list and an empty list differ. Without a list the monster itself is the target,
        // whatever targetIncludeSelf says; an empty list leads to no target.
        const Ref<BattleCharacter> chosen = legal ? Choose(*legal, monster) : monster;
        // Stored even when empty, so no earlier target is left behind.
        Set(targetObject, chosen);
        chosen ? Finish() : Send(nothingEvent);
    }

    // Takes its own copy of the list, as it may strike the monster from it.
    Ref<BattleCharacter> Choose(Characters candidates, Ref<BattleCharacter> monster) const {
        if (!targetIncludeSelf) std::erase(candidates, monster);
        // Checked after the erase, which can empty the list: if the monster was the only candidate
        // and may not pick itself, the result is nobody and nothingEvent is sent.
        if (candidates.empty()) return nullptr;
        if (targetMethod == Method::Random) return ShuffeUtility::RandomValue(candidates);
        return targetMethod == Method::TopHP ? Healthiest(candidates) : Weakest(candidates);
    }
};

/// Picks from a whole side by HP, whatever card the monster holds.
class HPFinderAction : public BattleAction {
public:
    EnumDataTargetTeam targetTeam = EnumDataTargetTeam::EnemyTeam;
    bool includeSelf = true;
    CharacterVar target{"target"};
    GraphEvent eventFound;
    GraphEvent eventNone;
    FIELDS(targetTeam, includeSelf, target, eventFound, eventNone)

private:
    // Gets the side with the monster already struck out if need be. The list may be empty, and an
    // empty answer sends eventNone.
    virtual Ref<BattleCharacter> Choose(const Characters& candidates) const = 0;

    // Final, so the finders differ in Choose alone.
    void OnEnter() final {
        const Ref<BattleCharacter> monster = GraphCharacter();
        Characters candidates =
            FindCharacters(monster, targetTeam, EnumDataTargetMethod::Free, EnumDataMOS::None, /*withoutShadow=*/true);
        if (!includeSelf) std::erase(candidates, monster);
        const Ref<BattleCharacter> chosen = Choose(candidates);
        // When nobody is found the variable keeps its earlier value, unlike in PMCAGetTarget, so
        // the graph should go by the event.
        if (chosen) Set(target, chosen);
        Send(chosen ? eventFound : eventNone);
    }
};

class PMCAGetTargetHighHP : public HPFinderAction {
    Ref<BattleCharacter> Choose(const Characters& candidates) const override { return Healthiest(candidates); }
};

/// Finds only the wounded.
class PMCAGetTargetLowHP : public HPFinderAction {
    Ref<BattleCharacter> Choose(const Characters& candidates) const override {
        const Ref<BattleCharacter> weakest = Weakest(candidates);
        // Testing the weakest is enough, since nobody has a lower share. Shares of 1, 0.6 and 0.9
        // give the one at 0.6; if the lowest is 1, nobody is wounded.
        return weakest && weakest->HPRate() < 1 ? weakest : nullptr;
    }
};

// Stores everyone the card's row reaches, as seen from the owner. The list may come out empty, and
// the action finishes all the same.
class PMCAGetTargets : public BattleAction {
public:
    CharacterVar owner{"owner"};
    Var<Characters> targets{"targets"};
    bool withoutShadow = true;
    bool useCardTargeting = true;
    FIELDS(owner, targets, withoutShadow, useCardTargeting)

private:
    void OnEnter() override {
        const GameDataCard::_target& reach = CardRow().target;
        // Only the method gives way to All; the team and the mos still come from the card.
        const EnumDataTargetMethod method = useCardTargeting ? reach.method.value() : EnumDataTargetMethod::All;
        Set(targets, FindCharacters(Get(owner), reach.team, method, reach.mos, withoutShadow));
        Finish();
    }
};

/// Empties `target` when there is nobody to pick.
class PMCARandomTarget : public BattleAction {
public:
    CharacterVar owner{"owner"};
    CharacterVar target{"target"};
    Var<Characters> targetsArray;
    bool isArrayRemove = false;
    FIELDS(owner, target, targetsArray, isArrayRemove)

private:
    void OnEnter() override {
        // A given array is used even when it is empty. Only without one are the card's legal
        // targets looked up, and if there is no such list the owner stands alone in it.
        Characters candidates = targetsArray.IsSet()
                                    ? Get(targetsArray)
                                    : LegalTargets(Get(owner), CardRow()).value_or(Characters{Get(owner)});
        const Ref<BattleCharacter> chosen = candidates.empty() ? nullptr : ShuffeUtility::RandomValue(candidates);
        Set(target, chosen);
        if (isArrayRemove) {
            // Running the action again on the same array picks each character once: from A, B and
            // C, picking B leaves A and C. Every entry equal to the chosen one goes, so duplicates
            // do not come up again.
            std::erase(candidates, chosen);
            Set(targetsArray, candidates);
        }
        Finish();
    }
};

/// The owner's own place when the card reaches nobody.
class PMCAEnemiesCenterPosition : public BattleAction {
public:
    CharacterVar owner{"owner"};
    Var<Vec3> centerPosition;
    FIELDS(owner, centerPosition)

private:
    void OnEnter() override {
        const GameDataCard::_target& reach = CardRow().target;
        Characters group =
            FindCharacters(Get(owner), reach.team, reach.method, EnumDataMOS::None, /*withoutShadow=*/true);
        // Keeps the group from being empty, so the division below never has a size of 0.
        if (group.empty()) group = {Get(owner)};
        Vec3 sum;
        for (const Ref<BattleCharacter> character : group) sum += character->GetTransform()->Position();
        // The plain average: members at (0, 0, 0) and (4, 0, 2) give (2, 0, 1).
        Set(centerPosition, sum / static_cast<float>(group.size()));
        Finish();
    }
};

// Reads one entry by index, so a graph can walk through the array and leave the loop on
// indexOutEvent.
class PMCATargetArrayGet : public BattleAction {
public:
    Var<Characters> targets{"targets"};
    Var<int> index;
    CharacterVar target{"target"};
    GraphEvent indexOutEvent;
    FIELDS(targets, index, target, indexOutEvent)

private:
    void OnEnter() override {
        const Characters array = Get(targets);
        // In an array of 3 the indexes 0 to 2 pass, while -1 and 3 send the event and leave the
        // target as it was.
        if (Get(index) < 0 || Get(index) >= std::ssize(array)) return Send(indexOutEvent);
        Set(target, array[Get(index)]);
        Finish();
    }
};

// Branches on the array's length and always leaves through one of the three events, never through
// Finish.
class PMCATargetsArrayCountTest : public BattleAction {
public:
    Var<Characters> targets{"targets"};
    int count = 0;
    GraphEvent equalEvent;
    GraphEvent lessThanEvent;
    GraphEvent greaterThanEvent;
    FIELDS(targets, count, equalEvent, lessThanEvent, greaterThanEvent)

private:
    void OnEnter() override {
        // The signed size keeps the comparison right if count is negative.
        const auto length = std::ssize(Get(targets));
        Send(length < count ? lessThanEvent : length > count ? greaterThanEvent : equalEvent);
    }
};

class PMCATargetsArrayFindIndex : public BattleAction {
public:
    /// Read as objects, so that a character is found whether the array holds it or its object.
    Var<std::vector<Ref<Object>>> targets{"targets"};
    ObjectVar target{"target"};
    Var<int> targetIndex;
    GraphEvent indexOutEvent;
    FIELDS(targets, target, targetIndex, indexOutEvent)

private:
    void OnEnter() override {
        const std::vector<Ref<Object>> array = Get(targets);
        const auto found = std::ranges::find(array, Get(target));
        // The first match counts, from 0. The -1 is stored before the event goes out, so whoever
        // handles it already reads the new value.
        Set(targetIndex, found == array.end() ? -1 : static_cast<int>(found - array.begin()));
        found == array.end() ? Send(indexOutEvent) : Finish();
    }
};

class PMCATargetsArrayRemove : public BattleAction {
public:
    Var<Characters> targets{"targets"};
    CharacterVar target{"target"};
    FIELDS(targets, target)

private:
    void OnEnter() override {
        // Works on a copy, so the result has to be stored again below.
        Characters array = Get(targets);
        // Drops every entry equal to the target; if there is none, the array stays the same.
        std::erase(array, Get(target));
        Set(targets, array);
        Finish();
    }
};

REGISTER_TYPE(PMCAGetTarget, GraphAction)
REGISTER_TYPE(HPFinderAction, GraphAction)
REGISTER_TYPE(PMCAGetTargetHighHP, HPFinderAction)
REGISTER_TYPE(PMCAGetTargetLowHP, HPFinderAction)
REGISTER_TYPE(PMCAGetTargets, GraphAction)
REGISTER_TYPE(PMCARandomTarget, GraphAction)
REGISTER_TYPE(PMCAEnemiesCenterPosition, GraphAction)
REGISTER_TYPE(PMCATargetArrayGet, GraphAction)
REGISTER_TYPE(PMCATargetsArrayCountTest, GraphAction)
REGISTER_TYPE(PMCATargetsArrayFindIndex, GraphAction)
REGISTER_TYPE(PMCATargetsArrayRemove, GraphAction)

}  // namespace game
