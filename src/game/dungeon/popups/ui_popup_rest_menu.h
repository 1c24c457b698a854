#pragma once

#include <functional>
#include <vector>

#include "engine/ui/fwd.h"
#include "game/ui/ui_popup.h"

namespace game {

/// One hour of the day that the party can rest until.
class UIRestMenuButton : public Component {
public:
    NESTED_ENUM(Kind, Moning, Lunch, Night)
    using OnChosen = std::function<void(Ref<UIRestMenuButton>)>;

    /// `onClick` is called once the player has confirmed.
    void Setting(OnChosen onClick);
    void CBButtonClick();
    int baseHour() const;

    Kind kind = Kind::Moning;
    Ref<Label> titleText;
    Ref<Label> timeText;
    Ref<Label> descText;
    FIELDS(kind, titleText, timeText, descText)

    /// From 1 to 24.
    int restHour = 0;

private:
    OnChosen onClick_;
};

/// Asks how long to rest, at a campfire or in a tent.
class UIPopupRestMenu : public UIPopupOf<UIPopupRestMenu> {
public:
    Ref<UIPopup> Open() override;
    /// `onStart` is called when a rest has begun, behind the black screen and after this popup has been closed.
    void Open(std::function<void()> onStart);
    void OnSelected(Ref<UIRestMenuButton> button);

    Ref<Label> nowTimeText;
    Ref<Transform> menuFrame;
    FIELDS(nowTimeText, menuFrame)

    std::vector<Ref<UIRestMenuButton>> menuButtons;

private:
    void OnCreate() override;
    void OnEnterStart() override;
    void SetInteractable(bool interactable);

    std::function<void()> onStart_;
};

}  // namespace game
