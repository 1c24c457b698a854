#pragma once

#include "engine/tween/tween.h"
#include "engine/ui/fwd.h"
#include "game/core/engine.h"

namespace game {

class AssetDataImageGroup;
class UIChestBoxButton;
class UITextBox;

/// The frame around the title room. During a run only the nickname and the system menu remain of it.
class UIPanelPlayer : public Component {
public:
    /// The title room before the party has walked in.
    void Init();
    /// A new player's title, which offers only the first battle.
    void FirstMode();
    /// A restored run.
    void LoadMode();
    /// The first battle.
    void BattleMode();

    void ShowTitle();
    /// Takes the main menu away with it.
    void HideTitle();
    void ShowMainMenu();
    void OnShown();

    void NicknameReflash();
    void ReflashBuyChestBoxes();
    void SystemButtonActiveUpdate(bool isBattleState);
    /// Passes over the buttons of hidden boxes.
    void SetSystemButtonInteractable(bool interactable);
    /// 0 while no nickname is shown.
    float GetNicknameWidth() const;

    void CBButtonStartFirstBattle();
    void CBButtonPlay();
    void CBButtonQuit();

    Ref<UIElement> titleElement;
    Ref<Object> firstDungeonInTitle;
    Ref<UITextBox> nicknameTextBox;
    Ref<Transform> goodsFrame;
    Ref<RectTransform> rootMainmenuFrame;
    Ref<Object> rootSystemBox;
    Ref<Button> playButton;
    Ref<UIChestBoxButton> chestBoxButton;
    Ref<Button> quitButton;
    Ref<Transform> rootBuyChestBoxes;
    Ref<AssetDataImageGroup> assetChestBoxImage;
    FIELDS(titleElement, firstDungeonInTitle, nicknameTextBox, goodsFrame, rootMainmenuFrame, rootSystemBox, playButton,
           chestBoxButton, quitButton, rootBuyChestBoxes, assetChestBoxImage)

private:
    /// Every mode starts from this: no title, and nothing of the title room but its play button.
    void ClearTitleRoom();
    void HideTitleRoomExtras();

    Tween menuSlide_;
    Tween playSlide_;
};

}  // namespace game
