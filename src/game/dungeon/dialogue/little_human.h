#pragma once

#include <functional>

#include "engine/ui/fwd.h"
#include "game/ui/ui_popup.h"

namespace engine {
class ParticleSystem;
}

namespace game {

class BattleCharacter;
class UIDialogBox;
struct GameDataLittleHuman;

/// One of the small folk, who talks when tapped while the spot menu is open. To offer a search, its spot needs a search
/// point for each hero.
class LittleHuman : public Component {
public:
    /// Makes it appear beside a hero. One that stands in a room scene needs no call.
    void Show(Ref<BattleCharacter> baseCharacter);
    /// The `Store` choice of its menu, which changes nothing and leaves the talk open.
    virtual void OpenStore() {}
    /// The box acts on the choices itself.
    void OnMenuClicked(int /*clickValue*/) {}
    /// Leaves the talk for a search of the place, and comes back to it.
    void Search(std::function<void()> onEnd);

    void OnPointerUp() override;

    /// A row of the little humans' table.
    int id = 0;
    Ref<Label> nameText;
    Ref<ParticleSystem> fxShow;
    FIELDS(id, nameText, fxShow)

    const GameDataLittleHuman* gameData = nullptr;

private:
    void OnStart() override { ReadRow(); }
    void ReadRow();
    Routine AppearRoutine();
    Routine TalkRoutine();
    void SetCloseUp(bool isCloseUp);
};

class LittleHumanMerchant : public LittleHuman {
public:
    void OpenStore() override {}
};

/// The menu as a popup. The talk uses the dialogue box instead.
class UIPopupLittleHumanMenu : public UIPopupOf<UIPopupLittleHumanMenu> {
public:
    using UIPopup::Open;
    /// `onClosed` is called both as it starts to leave and when it has gone.
    void Open(int littleHumanId, std::function<void()> onClosed);

    Ref<UIDialogBox> dialogBox;
    int humanId = 0;
    std::vector<Ref<Button>> menuButtons;
    FIELDS(dialogBox, humanId, menuButtons)

private:
    void OnExitStart() override;
};

}  // namespace game
