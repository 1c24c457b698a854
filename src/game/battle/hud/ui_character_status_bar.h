#pragma once

#include <memory>
#include <vector>

#include "engine/ui/fwd.h"
#include "game/battle/effects/effect_bar_kind.h"
#include "game/core/engine.h"

namespace game {

class UINumber;
struct UserDataBattleEffect;
struct UserDataCharacter;

/// A character's attack, armor and resistance, and a timer for each kind of lasting status effect.
class UICharacterStatusBar : public Component {
public:
    struct BarData {
        EffectBarKind kind = EffectBarKind::Fire;
        Ref<Image> bar;
        /// Optional. Shown for as long as the effect lasts, even while the timers are folded away.
        Ref<Object> badge;
        FIELDS(kind, bar, badge)

        bool isActived = false;
        std::shared_ptr<UserDataBattleEffect> effectData;
        float maxTime = 0;
    };

    void Setting();
    void StatUpdate(const std::shared_ptr<UserDataCharacter>& data);
    /// An effect with no time limit shows a full timer.
    void AddEffectBar(EffectBarKind kind, std::shared_ptr<UserDataBattleEffect> effectData);
    void RemoveEffectBar(EffectBarKind kind);
    void Extend(bool isExtend);

    Ref<UINumber> attackNumber;
    Ref<UINumber> defanceNumber;
    Ref<UINumber> resistNumber;
    std::vector<BarData> bars;
    /// Whether new timers are shown.
    bool isDefaultExtend = true;
    FIELDS(attackNumber, defanceNumber, resistNumber, bars, isDefaultExtend)

    /// Point into `bars`.
    std::vector<BarData*> activeBars;

private:
    void OnUpdate() override;
    BarData& BarOf(EffectBarKind kind);
};

}  // namespace game
