#pragma once

#include <functional>
#include <memory>

#include "engine/ui/fwd.h"
#include "game/core/engine.h"

namespace engine {
class ParticleSystem;
}

namespace game {

class BattleCharacter;
class UIImageGroup;
struct UserDataDeckCard;

/// A row that lists one card of a deck, with the copies left.
class UIDeckCard : public Component {
public:
    using OnClick = std::function<void(Ref<UIDeckCard>)>;

    /// The row looks the same for every character and attribute. Without `onClick` it shows no first-card mark.
    Ref<UIDeckCard> Setting(std::shared_ptr<UserDataDeckCard> data, Ref<BattleCharacter> character, bool useAttrDamage,
                            OnClick onClick = {});
    void Reflash();
    void FirstCardUpdate();
    void CBButtonClick();

    const std::shared_ptr<UserDataDeckCard>& deckCardData() const { return deckCardData_; }
    int ID() const;

    Ref<Label> nameText;
    Ref<UIImageGroup> imageGroup;
    Ref<Label> tiarText;
    Ref<Label> sizeText;
    Ref<Object> firstMark;
    Ref<ParticleSystem> fxSizeup;
    FIELDS(nameText, imageGroup, tiarText, sizeText, firstMark, fxSizeup)

    OnClick onClick;

private:
    std::shared_ptr<UserDataDeckCard> deckCardData_;
};

}  // namespace game
