/*
 * Turns the result of a hit into tutorial notices about attributes and weather. `ExplainHit`
 * compares the attacking attribute's row with the defender's current attribute, then passes fire,
 * ice and lightning cards on to `ExplainElement` for weather and attacker bonuses. Notices about
 * counters, tolerance and attribute changes go through `CallOnce`; the others are sent without a
 * check here.
 */
#include "game/battle/situation_alarms.h"

#include "game/battle/battle_character.h"
#include "game/battle/formula_character.h"
#include "game/core/text_helper.h"
#include "game/dungeon/shorthands.h"

namespace game {
namespace {

using Attr = EnumDataBattleAttr;

// These numbers are the ids handed to the tutorial system, so the gaps matter and the values must
// not be renumbered.
enum Alarm {
    kMonsterCountered = 1,
    kAttrChanged = 2,
    kHeroCountered = 4,
    kTolerated = 5,
    kFireDoused = 9,
    kWeatherHelps = 10,
    kWeatherHinders = 11,
    kOwnAttrHelps = 12,
};

std::string NameOf(Attr attr) {
    return TextHelper::Get(GameDataManager::GetData().gameDataAttr[attr].name);
}

std::string Percent(float factor) {
    // Shows the whole factor, not the gain: 1.5 reads as 150.
    return FormatText("{0:0}", factor * 100);
}

void CallOnce(Alarm alarm, const std::string& first, const std::string& second) {
    // The arguments fill the notice's text in this order, so callers must keep it.
    if (!Tutorials().CheckSituationAlram(alarm)) Tutorials().CallSituationAlram(alarm, {first, second});
}

void ExplainElement(const AttackInfo& hit, const BattleCharacter& defender) {
    const std::string name = NameOf(hit.attackAttr);
    const float weather = FormulaCharacter::GetAttackBonusForWeather(hit.attackAttr, Weather().nowWeatherCategory);
    // Exactly 1 means the weather leaves the attribute alone. Any other factor claims the notice:
    // 0.8 reports a hindrance of 80, and the early return keeps the attacker's own bonus out of
    // the same hit.
    if (weather != 1) {
        const Alarm alarm = weather > 1 ? kWeatherHelps : kWeatherHinders;
        Tutorials().CallSituationAlram(alarm, {Weather().NowWeatherName(), name, Percent(weather)});
        return;
    }
    const Attr own = hit.attacker->characterUserData->nowAttr;
    const float bonus = FormulaCharacter::GetAttackBounsForCharacterAttr(own, hit.attackAttr);
    if (defender.IsEnemy() && bonus > 1) Tutorials().CallSituationAlram(kOwnAttrHelps, {name, name, Percent(bonus)});
}

}  // namespace

void SituationAlarms::ExplainHit(const AttackInfo& hit, const BattleCharacter& defender) {
    const GameDataAttr& row = GameDataManager::GetData().gameDataAttr[hit.attackAttr];
    const Attr struck = defender.characterUserData->nowAttr;
    if (row.toleranceAttr == struck) CallOnce(kTolerated, NameOf(struck), NameOf(hit.attackAttr));
    if (row.counterAttr == struck) {
        // The same match gives a different notice depending on which side was struck.
        CallOnce(defender.IsEnemy() ? kMonsterCountered : kHeroCountered, NameOf(struck), NameOf(hit.attackAttr));
    }
    // A card without an attribute counts as `None`, so it gets no element notice.
    const Attr cardAttr = hit.cardDP->attr.value_or(Attr::None);
    if (cardAttr == Attr::Fire || cardAttr == Attr::Ice || cardAttr == Attr::Lightning) ExplainElement(hit, defender);
}

void SituationAlarms::AttrChanged(const GameDataBattleEffect& effect, Attr attr) {
    CallOnce(kAttrChanged, TextHelper::Get(effect.name), NameOf(attr));
}

void SituationAlarms::FireDoused() {
    Tutorials().CallSituationAlram(kFireDoused, {});
}

}  // namespace game
