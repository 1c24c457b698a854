// The questions that steer a graph.

#include "game/battle/actions/battle_action.h"
#include "game/battle/cards/card.h"

namespace game {

/// Answers with one of two events.
class CheckAction : public BattleAction {
public:
    GraphEvent eventYes;
    GraphEvent eventNo;
    FIELDS(eventYes, eventNo)

private:
    virtual bool Holds() const = 0;
    // A check supplies Holds and nothing else. The answer goes out on entry as an event, in place
    // of Finish, so both events should lead somewhere in the graph.
    void OnEnter() final { Send(Holds() ? eventYes : eventNo); }
};

class PMCACheckReady : public CheckAction {
    bool Holds() const override { return GraphCharacter()->IsReadyState(); }
};

class PMCACheckAP : public CheckAction {
public:
    Var<int> savedAP;
    Var<Ref<Card>> useCard;
    FIELDS(savedAP, useCard)

private:
    // Having exactly the cost is enough: 3 against a cost of 3 answers yes. PMCAWaitAP uses the
    // same cost and the same comparison, so a yes here means that its AP condition is met as well.
    bool Holds() const override { return GraphCharacter()->APCount() >= NeededAP(savedAP, useCard); }
};

/// Whether the variable holds any live object.
class PMCACheckCard : public CheckAction {
public:
    ObjectVar useCard;
    FIELDS(useCard)

private:
    // This pairs with PMCAFindBattleEffectCard, which leaves its variable empty when no card fits.
    bool Holds() const override { return static_cast<bool>(Get(useCard)); }
};

class PMCACheckPlayer : public CheckAction {
public:
    CharacterVar owner{"owner"};
    FIELDS(owner)

private:
    bool Holds() const override { return Get(owner)->IsPlayer(); }
};

/// Looks at the card's first effect alone.
class PMCACheckBattleEffect : public CheckAction {
public:
    Var<Ref<Card>> useCard;
    EnumDataBattleEffectType effectType = EnumDataBattleEffectType::Heal;
    FIELDS(useCard, effectType)

private:
    bool Holds() const override {
        const auto& effects = Get(useCard)->cardDP->battleEffect;
        // The emptiness test must come first, since a list without entries has no front to read. A
        // first entry without an id answers no, whatever the later entries hold.
        return !effects.empty() && IsEffectOfType(effects.front(), effectType);
    }
};

/// The monster's own side, itself included, but for those in hiding.
class PMCACountAliveCharacter : public BattleAction {
public:
    Var<int> savedCount;
    FIELDS(savedCount)

private:
    void OnEnter() override {
        // A monster alone on its side counts as 1. FindCharacters also gives the monster alone
        // when the dungeon returns no list, so that case reads as 1 too.
        const Characters side = FindCharacters(GraphCharacter(), EnumDataTargetTeam::MyTeam, EnumDataTargetMethod::All,
                                               EnumDataMOS::None, /*withoutShadow=*/true);
        Set(savedCount, static_cast<int>(side.size()));
        Finish();
    }
};

/// Reads one number of a character into a variable, for `Compare`. No character reads as 0.
class GetProperty : public BattleAction {
public:
    NESTED_ENUM(Property, HPRate, APCount, Line, Attr)

    CharacterVar of{"owner"};
    Property property = Property::HPRate;
    Var<float> variable;
    FIELDS(of, property, variable)

private:
    void OnEnter() override {
        // A graph cannot tell a missing character from a real 0, such as a line of 0, by this
        // number alone. Where that matters, it needs a check of its own beforehand.
        Set(variable, Get(of) ? ValueOf(Get(of)) : 0);
        Finish();
    }

    // The variable is a float whatever the property, so counts and the attribute's enum number are
    // converted. An attribute should be compared for equality, as its number is a label and not an
    // amount.
    float ValueOf(Ref<BattleCharacter> character) const {
        switch (property) {
            case Property::APCount: return static_cast<float>(character->APCount());
            case Property::Line: return static_cast<float>(character->line);
            case Property::Attr: return static_cast<float>(character->characterUserData->nowAttr);
            // HPRate leaves the switch for the return below, which gives the function a result on
            // every path. A property added to the enum without a case here would also read as
            // HPRate.
            case Property::HPRate: break;
        }
        return character->HPRate();
    }
};

REGISTER_TYPE(CheckAction, GraphAction)
REGISTER_TYPE(PMCACheckReady, CheckAction)
REGISTER_TYPE(PMCACheckAP, CheckAction)
REGISTER_TYPE(PMCACheckCard, CheckAction)
REGISTER_TYPE(PMCACheckPlayer, CheckAction)
REGISTER_TYPE(PMCACheckBattleEffect, CheckAction)
REGISTER_TYPE(PMCACountAliveCharacter, GraphAction)
REGISTER_TYPE(GetProperty, GraphAction)

}  // namespace game
