/*
 * Turns a hero's stats into text lines and bars. The stat boxes keep the shared hero record given
 * to Setting, so a later Reflash picks up changes made to it in the meantime, and Setting must
 * have run with a non-null record before that. The comparison box and the upgrade box only read
 * what they are given and keep nothing.
 */
#include "game/screens/character/ui_character_stat_box.h"

#include "engine/ui/label.h"
#include "game/battle/formula_character.h"
#include "game/core/text_helper.h"
#include "game/gamedata/game_data_manager.h"
#include "game/screens/widgets/widget_parts.h"
#include "game/ui/ui_bar.h"

namespace game {
namespace {

const GameDataStat& RowOf(EnumDataStat stat) {
    return GameDataManager::GetData().gameDataStat[stat];
}

int ValueOf(const UserDataCharacter& character, EnumDataStat stat) {
    // AP is kept in a field of its own and not in the stats map. A stat missing from the map
    // counts as 0.
    if (stat == EnumDataStat::AP) return character.apCount;
    const auto found = character.stats.find(stat);
    return found == character.stats.end() ? 0 : found->second;
}

/// Speed is a waiting time, so there less is better and fills more of the bar.
float GaugeOf(EnumDataStat stat, int value) {
    // With a gaugeMax of 10, a Speed of 4 fills 6 and a Speed of 3 fills 7.
    return static_cast<float>(stat == EnumDataStat::Speed ? RowOf(stat).gaugeMax - value : value);
}

float GaugeMax(EnumDataStat stat) {
    return static_cast<float>(RowOf(stat).gaugeMax.value());
}

std::string StatLine(EnumDataStat stat, int oldValue, int value) {
    // The gain is positive whenever the hero improves, so Speed going from 10 to 8 counts as a
    // gain of 2. Only a gain gets its sign here, and no change leaves the brackets out.
    const int gain = stat == EnumDataStat::Speed ? oldValue - value : value - oldValue;
    const std::string change =
        gain == 0 ? "" : FormatText("({0}{1})", gain > 0 ? "+" : "", GameDataManager::GetStatValueString(stat, gain));
    return FormatText("{0} {1} {2}", TextHelper::Get(RowOf(stat).key), GameDataManager::GetStatValueString(stat, value),
                      change);
}

}  // namespace

REGISTER_TYPE(UICharacterStatBox, Component)
REGISTER_TYPE(UICharacterStatBoxAP, UICharacterStatBox)
REGISTER_TYPE(UICharacterStatBoxHP, UICharacterStatBox)
REGISTER_TYPE(UICharacterStatBoxDiff, Component)
REGISTER_TYPE(UICharacterUpgradeBox, Component)

void UICharacterStatBox::Setting(std::shared_ptr<UserDataCharacter> data) {
    characterData = std::move(data);
    statGameData = &RowOf(stat);
    // Remembered as the base for the difference: if HP was 100 here and is 120 at a later Reflash,
    // the line reports a gain of 20.
    originalValue = ValueOf(*characterData, stat);
    // For Speed the bar starts from the calculated attack speed, while the text and the new value
    // use the plain stat.
    const int shown = stat == EnumDataStat::Speed ? FormulaCharacter::CalcAttackSpeed(*characterData) : originalValue;
    bar->SetValue(GaugeOf(stat, shown), GaugeMax(stat));
    Reflash();
}

void UICharacterStatBox::Reflash() {
    const int value = ValueOf(*characterData, stat);
    // Without useOriginalValueDiff the value is compared with itself, so the gain is 0 and no
    // change is shown.
    viewText->SetText(StatLine(stat, useOriginalValueDiff ? originalValue : value, value));
    bar->SetNewValue(GaugeOf(stat, value), GaugeMax(stat));
}

void UICharacterStatBoxAP::Setting(std::shared_ptr<UserDataCharacter> data) {
    characterData = std::move(data);
    statGameData = &RowOf(stat);
    Reflash();
}

void UICharacterStatBoxAP::Reflash() {
    const UserDataCharacter& hero = *characterData;
    viewText->SetText(FormatText("{0} {1}/{2}", TextHelper::Get(statGameData->key), hero.apCount, hero.apMaxCount));
    // The AP bar is measured against the hero's own maximum and not against the stat table's
    // gaugeMax.
    bar->SetNewValue(static_cast<float>(hero.apCount), static_cast<float>(hero.apMaxCount));
}

void UICharacterStatBoxHP::Reflash() {
    UICharacterStatBox::Reflash();
    // This replaces the line the base has just written, so it has to come after the base call.
    viewText->SetText(FormatText("{0} {1}/{2}", TextHelper::Get(statGameData->key), characterData->hp,
                                 GameDataManager::GetStatValueString(stat, ValueOf(*characterData, stat))));
    // Current HP uses the same scale as the base bar, so the two can be compared: with a gaugeMax
    // of 200, 60 of 120 HP fills 60 and 120.
    nowHpBar->SetNewValue(static_cast<float>(characterData->hp), GaugeMax(stat));
}

void UICharacterStatBoxDiff::Setting(const UserDataCharacter& characterData,
                                     const UserDataCharacter& newCharacterData) {
    const int value = ValueOf(newCharacterData, stat);
    // The first hero is the old state and the second the new one; swapping them would turn gains
    // into losses.
    viewText->SetText(StatLine(stat, ValueOf(characterData, stat), value));
    bar->SetNewValue(GaugeOf(stat, value), GaugeMax(stat));
    HidePart(newBar);
}

void UICharacterUpgradeBox::Setting(const UserDataCharacter& userDataCharacter) {
    const auto& row = GameDataManager::GetData().gameDataCharacterUpgrade[upgradeKind];
    statusText->SetText(FormatText("{0}  {1}/{2}", TextHelper::Get(row.name),
                                   userDataCharacter.GetUpgradeCount(upgradeKind), row.maxCount));
}

}  // namespace game
