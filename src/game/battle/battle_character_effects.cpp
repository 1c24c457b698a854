/*
 * Manages the battle effects on a character through three lists. appliedEffects_ holds what was
 * created here, refused effects included; usedBattleEffects holds those that took hold and count
 * towards stats; the record's battleEffects holds the data from which SettingBattleEffects can
 * restart them. CreateBattleEffect feeds the lists, RemoveBattleEffect takes an effect out of the
 * last two, and the reset methods differ in how much they end and whether stats are recalculated.
 */
#include <algorithm>

#include "game/battle/battle_character.h"
#include "game/battle/battle_character_display.h"
#include "game/battle/effects/battle_effect_kinds.h"
#include "game/battle/formula_character.h"
#include "game/battle/hud/ui_character_info_frame.h"
#include "game/battle/hud/ui_character_status_bar.h"
#include "game/core/text_helper.h"
#include "game/gamedata/game_data_manager.h"
#include "game/ui/ui_popup_alert_box.h"

namespace game {
namespace {

using Effects = std::vector<Ref<BattleEffect>>;

/// How long an effect that did not take hold stays to play its start.
constexpr float kRefusedEffectTime = 3;

template <class Test>
Ref<BattleEffect> FirstHolding(const Effects& effects, Test test) {
    // Ended effects may still be in the list and are passed over. Of several matches the one added
    // first wins, and no match gives null.
    const auto found = std::ranges::find_if(effects, [&](Ref<BattleEffect> it) { return !it->isEnded && test(*it); });
    return found == effects.end() ? nullptr : *found;
}

}  // namespace

void BattleCharacter::AddBattleEffect(int id, float usingTime, float applyScale) {
    const UserDataBattleEffect effectData{.id = id, .usingTime = usingTime, .applyScale = applyScale};
    CreateBattleEffect(std::make_shared<UserDataBattleEffect>(effectData), /*isAddUserData=*/true);
}

void BattleCharacter::CreateBattleEffect(std::shared_ptr<UserDataBattleEffect> effectData, bool isAddUserData) {
    const auto effect = GameDataManager::Instance().CreateBattleEffect(effectData->id)->GetComponent<BattleEffect>();
    // Drops entries whose effect is gone or now serves another character, so the list does not
    // grow without end.
    std::erase_if(appliedEffects_, [this](Ref<BattleEffect> old) { return !old || old->targetCharacter != this; });
    // Listed before Apply, so that DismissAllEffects also reaches an effect that is refused and
    // still playing its start.
    appliedEffects_.push_back(effect);

    if (!effect->Apply(effectData, this)) {
        const bool stacks = effect->effectGameData->effectMethod == EnumDataBattleEffectMethod::Reduplication;
        stacks ? effect->End(/*withRemoveCall=*/false, kRefusedEffectTime) : effect->Lapse(kRefusedEffectTime);
        return;
    }
    // Apply itself may have killed the character. Dead has then already ended the listed effects,
    // and this one was not among them, so it is ended here and never recorded.
    if (IsDead()) {
        effect->End(/*withRemoveCall=*/false, 0);
    } else {
        usedBattleEffects.push_back(effect);
        // Data restored from the record is already in it and would otherwise appear twice.
        if (isAddUserData) characterUserData->battleEffects.push_back(std::move(effectData));
    }
    StatUpdate();
}

void BattleCharacter::SettingBattleEffects() {
    auto& saved = characterUserData->battleEffects;
    const auto isRunning = [this](const std::shared_ptr<UserDataBattleEffect>& effectData) {
        // Compares the shared record itself, not its id, so two saved effects of the same id are
        // told apart and a second call starts nothing twice.
        return std::ranges::count(usedBattleEffects, effectData, &BattleEffect::effectUserData) > 0;
    };
    // Walks a copy because the loop erases from the saved list.
    for (const auto& effectData : std::vector(saved)) {
        if (!isRunning(effectData)) CreateBattleEffect(effectData, /*isAddUserData=*/false);
        // Nothing would ever end the record of one that is refused now.
        if (!isRunning(effectData)) std::erase(saved, effectData);
    }
}

void BattleCharacter::RemoveBattleEffect(Ref<BattleEffect> effect, bool isStatUpdate) {
    if (!effect) return;
    std::erase(characterUserData->battleEffects, effect->effectUserData);
    std::erase(usedBattleEffects, effect);
    // Callers that remove several effects pass false and recalculate once at the end.
    if (isStatUpdate) StatUpdate();
}

void BattleCharacter::ResetBattleEffectsAndAttr(bool withProvoke, bool isStatUpdate) {
    // Walks a copy, since RemoveBattleEffect erases from the original on each pass.
    for (const Ref<BattleEffect> effect : Effects(usedBattleEffects)) {
        if (!withProvoke && effect.As<BattleEffectProvoke>()) continue;
        effect->End(/*withRemoveCall=*/false, 0);
        RemoveBattleEffect(effect, /*isStatUpdate=*/false);
    }
    while (!eqippedVornStones.empty()) RemoveStoneEffect(eqippedVornStones.front());
    // Comes after the effects and stones are gone, so nothing they do on leaving can override the
    // weapon's attribute.
    characterUserData->nowAttr = characterUserData->GetWeaponAttr();
    if (isStatUpdate) StatUpdate();
}

void BattleCharacter::EndAllEffects() {
    // The member is emptied first, so a RemoveBattleEffect call made while an effect ends cannot
    // disturb this loop.
    for (const Ref<BattleEffect> effect : std::exchange(usedBattleEffects, {})) effect->End(/*withRemoveCall=*/true, 0);
}

void BattleCharacter::DismissAllEffects() {
    usedBattleEffects.clear();
    // The record may be a new one, which owes nothing to these.
    const EnumDataBattleAttr attr = characterUserData->nowAttr;
    for (const Ref<BattleEffect> effect : std::exchange(appliedEffects_, {})) {
        // An effect that has since moved to another character must not be dismissed from here.
        if (effect && effect->targetCharacter == this) effect->Dismiss();
    }
    characterUserData->nowAttr = attr;
}

void BattleCharacter::ApplyEffectStats(StatTable& table) {
    for (const Ref<BattleEffect> effect : usedBattleEffects) {
        for (const auto& [stat, operation, val] : effect->ApplyStats) {
            // Each effect works on the result of those before it, so order matters: adding 5 and
            // then doubling turns 10 into 30, the reverse gives 25.
            table[stat] = FormulaCharacter::OperatiogValue(table[stat], operation, val);
        }
        // The last effect in the list that brings an attribute decides it.
        if (effect->AppliedAttr() != EnumDataBattleAttr::None) characterUserData->nowAttr = effect->AppliedAttr();
    }
}

Ref<BattleEffect> BattleCharacter::FindBattleEffect(int id) const {
    return FirstHolding(usedBattleEffects, [id](const BattleEffect& it) { return it.effectUserData->id == id; });
}

Ref<BattleEffect> BattleCharacter::FindBattleEffect(EnumDataBattleEffectType type) const {
    return FirstHolding(usedBattleEffects,
                        [type](const BattleEffect& it) { return it.effectGameData->effectType == type; });
}

bool BattleCharacter::ContainsAttrEffect(EnumDataBattleAttr attr) const {
    return std::ranges::any_of(usedBattleEffects, [attr](Ref<BattleEffect> effect) { return effect->IsAttr(attr); });
}

bool BattleCharacter::IsShadowed() const {
    return std::ranges::any_of(usedBattleEffects, [](Ref<BattleEffect> it) { return !!it.As<BattleEffectShadow>(); });
}

void BattleCharacter::ShowBattleEffectStatusItem(EffectBarKind kind, std::shared_ptr<UserDataBattleEffect> effectData) {
    // The frame gets a copy of the pointer; the display comes second because it takes the
    // original.
    if (infoFrame) infoFrame->statusBar->AddEffectBar(kind, effectData);
    Display->ShowEffectBar(kind, std::move(effectData));
}

void BattleCharacter::HideBattleEffectStatusItem(EffectBarKind kind) {
    if (infoFrame) infoFrame->statusBar->RemoveEffectBar(kind);
    Display->HideEffectBar(kind);
}

bool BattleCharacter::UseConsumableItem(int itemId) {
    const GameDataItem& row = GameDataManager::GetData().gameDataItem[itemId];
    if (row.catagory != EnumDataItemCatagory::Inventory || row.kind != EnumDataItemKind::BattleEffect) return false;
    // One running effect refuses the whole item: if it grants effects 4 and 7 and 7 is active, 4
    // is not added either.
    if (std::ranges::any_of(row.battleEffect, [this](const auto& it) { return !!FindBattleEffect(it.id.value()); })) {
        Notify(TextHelper::Get("같은종류의주문서사용"));
        return false;
    }
    // A missing time counts as 0 and a missing value as a scale of 1. The result is true even if
    // an effect does not take hold, as AddBattleEffect reports nothing back.
    for (const auto& entry : row.battleEffect)
        AddBattleEffect(entry.id, entry.usingTime.value_or(0), entry.value.value_or(1));
    return true;
}

}  // namespace game
