#pragma once

#include "engine/ui/fwd.h"
#include "game/ui/ui_popup.h"

namespace game {

/// The party has fallen: start again, go home or, once a run, pay to fight on. The back key does not close it.
class UIPopupStageFailure : public UIPopupOf<UIPopupStageFailure> {
public:
    Ref<UIPopup> Open() override;
    void CBButtonRestart();
    void CBButtonQuit();
    void CBButtonContinue();

    /// The first label under it shows the price.
    Ref<Button> continueButton;
    Ref<Button> restartButton;
    Ref<Button> quitButton;
    Ref<Label> recordText;
    FIELDS(continueButton, restartButton, quitButton, recordText)

private:
    void BuyFromServer();
    void BuyOffline();
    void Continue();
};

}  // namespace game
