#pragma once

#include <functional>
#include <vector>

#include "engine/ui/fwd.h"
#include "engine/ui/pointer.h"
#include "game/ui/ui_popup.h"

namespace engine {
class VirtualCamera;
}

namespace game {

class BattleSpot;

/// One way on. While the pointer is on it, its camera shows where it leads.
class UIMenuBattleSpotButton : public Component, public HoverHandler {
public:
    using OnClicked = std::function<void(Ref<UIMenuBattleSpotButton>)>;

    Ref<UIMenuBattleSpotButton> Setting(Ref<VirtualCamera> camera, Ref<BattleSpot> spot, OnClicked onClick);
    void OnPointerEnter(PointerEvent& event) override;
    void OnPointerLeave(PointerEvent& event) override;
    void CBButtonClick();

    Ref<Label> titleText;
    Ref<Label> infoText;
    FIELDS(titleText, infoText)

    Ref<BattleSpot> battleSpot;
    Ref<VirtualCamera> cvCamera;
    float height = 0;

private:
    OnClicked onClick_;
};

/// Lists the spots that one spot leads to, and walks the party to the chosen one.
class UIPopupSelectBattleSpot : public UIPopupOf<UIPopupSelectBattleSpot> {
public:
    using UIPopup::Open;
    /// `onCancel` is called when it closes without a choice.
    void Open(Ref<BattleSpot> battleSpot, std::function<void()> onCancel);
    void OnClick(Ref<UIMenuBattleSpotButton> row);

    /// Its own view, and the model for the rows' cameras.
    Ref<VirtualCamera> cvCamera;
    /// The frame, whose height follows the list.
    Ref<RectTransform> symbol;
    Ref<Transform> menuFrame;
    Ref<UIMenuBattleSpotButton> rowTemplate;
    FIELDS(cvCamera, symbol, menuFrame, rowTemplate)

    std::vector<Ref<UIMenuBattleSpotButton>> menuButtons;
    std::vector<Ref<VirtualCamera>> cameras;

private:
    void OnExitStart() override;

    std::function<void()> onCancel_;
};

}  // namespace game
