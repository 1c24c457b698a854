#pragma once

#include <functional>
#include <vector>

#include "engine/ui/fwd.h"
#include "engine/ui/pointer.h"
#include "game/core/engine.h"
#include "game/gamedata/enum_data.h"

namespace game {

class BattleSpot;

/// One thing that the party can do at a spot.
class UINaviMenuButton : public Component, public HoverHandler {
public:
    using OnClicked = std::function<void(Ref<UINaviMenuButton>)>;

    Ref<UINaviMenuButton> Setting(EnumDataNaviMenuKind kind, OnClicked onClick);
    void OnPointerEnter(PointerEvent& event) override;
    void OnPointerLeave(PointerEvent& event) override;
    void OnClick();

    Ref<Image> frameImage;
    Ref<Label> nameText;
    FIELDS(frameImage, nameText)

    EnumDataNaviMenuKind menuKind{};

private:
    void Highlight(float alpha);

    OnClicked onClick_;
};

/// The menu of a spot without a battle, or the line that points to the door after one.
class UIPanelNaviMenu : public Component {
public:
    void OpenMenu(Ref<BattleSpot> spot);
    void OpenMessage();
    void OnClickMenuButton(Ref<UINaviMenuButton> button);

    Ref<Label> messageText;
    Ref<Object> menuGroup;
    Ref<Transform> menuFrame;
    Ref<UINaviMenuButton> buttonTemplate;
    FIELDS(messageText, menuGroup, menuFrame, buttonTemplate)

    std::vector<Ref<UINaviMenuButton>> buttons;
    Ref<BattleSpot> battleSpot;
};

}  // namespace game
