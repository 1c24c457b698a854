#pragma once

#include "engine/ui/fwd.h"
#include "game/ui/ui_popup.h"

namespace game {

/// Stops the game while it is fully shown, and offers the settings and the ways out of a run.
class UIPopupPause : public UIPopupOf<UIPopupPause> {
public:
    void CBButtonContinue();
    void CBButtonHome();
    void CBButtonRestart();
    void CBButtonSaveAndQuit();

    Ref<Button> continueButton;
    Ref<Button> settingButton;
    Ref<Button> homeButton;
    Ref<Button> restartButton;
    Ref<Button> saveAndQuitButton;
    FIELDS(continueButton, settingButton, homeButton, restartButton, saveAndQuitButton)

private:
    void OnCreate() override;
    void OnEnterEnd() override;
    void OnExitStart() override;
};

/// Saves, also to the server when connected, and ends the game. If the disk or the server does not take the save, a
/// notice says so and the game goes on; `onNotSaved` follows when it was the disk.
void SaveAndQuit(std::function<void()> onNotSaved = {});

}  // namespace game
