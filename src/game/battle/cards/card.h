#pragma once

#include <functional>

#include "game/core/engine.h"

namespace game {

class BattleCharacter;
struct GameDataCard;

/// One card: in a hero's hand, held unseen by a monster, offered for choice, or only shown.
class Card : public Component {
public:
    enum class State { None, Getting, Selecting, Canceled, Using, Used };

    Ref<Card> Setting(Ref<BattleCharacter> battleCharacter, int cardId);
    /// The card then only reports a tap.
    Ref<Card> GetModeSetting(Ref<BattleCharacter> battleCharacter, int cardId,
                             std::function<void(Ref<Card>)> onSelected);
    /// A locked face with its number of copies.
    void ViewModeSetting(Ref<BattleCharacter> battleCharacter, int cardId);
    void ViewCharacterThumbnailAndHasInfo();
    void Reset();

    void SetAPBonus(int bonus);
    void APUpdate();
    /// What it costs after its discount: at least 1.
    int SpendAP() const;
    /// Whether it is played without aiming.
    bool IsDragable() const;

    /// `target` may be empty.
    void Use(Ref<BattleCharacter> target);
    void SetChangeMark(bool active);

    int id = 0;
    const GameDataCard* cardDP = nullptr;
    int apBonus = 0;
    Ref<BattleCharacter> battleCharacterRef;
    State state = State::None;
    bool IsLocked = false;
    bool IsGetMode = false;
};

}  // namespace game
