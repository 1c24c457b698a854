/*
 * Shows three stats as numbers and runs a timer for each active status effect. AddEffectBar links
 * a bar to the shared effect data and lists it as active, OnUpdate redraws the listed bars from
 * that data, and RemoveEffectBar takes them off again.
 */
#include "game/battle/hud/ui_character_status_bar.h"

#include <algorithm>

#include "engine/ui/image.h"
#include "game/player/user_data_character.h"
#include "game/ui/ui_number.h"

namespace game {
namespace {

/// Armor and resistance are stored in thousandths.
constexpr int kThousandthsPerPercent = 10;

void Activate(UICharacterStatusBar::BarData& data, bool isActived) {
    data.isActived = isActived;
    data.bar->GetObject()->SetActive(isActived);
    if (data.badge) data.badge->SetActive(isActived);
}

}  // namespace

REGISTER_TYPE(UICharacterStatusBar, Component)

void UICharacterStatusBar::Setting() {
    for (BarData& data : bars) Activate(data, false);
    activeBars.clear();
}

void UICharacterStatusBar::StatUpdate(const std::shared_ptr<UserDataCharacter>& data) {
    // A stat missing from the record counts as 0 instead of throwing.
    const auto stat = [&data](EnumDataStat kind) { return data->stats.contains(kind) ? data->stats.at(kind) : 0; };
    attackNumber->SetValue(stat(EnumDataStat::Attack));
    defanceNumber->SetValue(stat(EnumDataStat::Armor) / kThousandthsPerPercent);
    resistNumber->SetValue(stat(EnumDataStat::Resistance) / kThousandthsPerPercent);
}

UICharacterStatusBar::BarData& UICharacterStatusBar::BarOf(EffectBarKind kind) {
    const auto found = std::ranges::find(bars, kind, &BarData::kind);
    if (found == bars.end()) throw Error(GetObject()->Path() + " has no timer for " + EnumName(kind));
    return *found;
}

void UICharacterStatusBar::AddEffectBar(EffectBarKind kind, std::shared_ptr<UserDataBattleEffect> effectData) {
    BarData& data = BarOf(kind);
    Activate(data, true);
    data.bar->fillAmount = 1;
    // Read before effectData is moved from on the next line.
    data.maxTime = effectData->usingTime;
    data.effectData = std::move(effectData);
    // Activate has just shown the bar and its badge; this folds the bar away again if timers start
    // folded, and the badge stays.
    data.bar->GetObject()->SetActive(isDefaultExtend);
    // Stores a pointer into `bars`, so that vector mustn't be resized while effects are active.
    activeBars.push_back(&data);
}

void UICharacterStatusBar::RemoveEffectBar(EffectBarKind kind) {
    BarData& data = BarOf(kind);
    Activate(data, false);
    if (const auto first = std::ranges::find(activeBars, &data); first != activeBars.end()) activeBars.erase(first);
}

void UICharacterStatusBar::Extend(bool isExtend) {
    for (const BarData* data : activeBars) data->bar->GetObject()->SetActive(isExtend);
}

void UICharacterStatusBar::OnUpdate() {
    for (const BarData* data : activeBars) {
        // With 3 of 4 seconds left the bar is 0.75 full. A maximum of 0 means no limit and skips
        // the division.
        data->bar->fillAmount = data->maxTime > 0 ? Clamp01(data->effectData->usingTime / data->maxTime) : 1;
    }
}

}  // namespace game
