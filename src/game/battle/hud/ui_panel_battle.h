#pragma once

#include <functional>
#include <memory>

#include "engine/ui/fwd.h"
#include "game/core/engine.h"
#include "game/player/user_data_item.h"

namespace engine {
class ParticleSystem;
}

namespace game {

class BattleCharacter;
class BattleSpot;
class Card;
class DungeonTime;
class UIBattleCharacterCanvas;
class UICharacterInfoFrame;
class UIDeckBox;
class UIMissionBox;
class UINavigation;
class UIPanelGetItem;
class UIPanelLevelUp;
class UIPanelNaviMenu;
class UIPanelStartCard;
struct UserDataCharacter;

/// The panel that frames every battle and most of a run.
class UIPanelBattle : public Component {
public:
    /// At the start of a run; the map strip begins to the right of the nickname.
    void Init(float nicknameSizeX);
    /// The bare layout of a new player's first dungeon, and its end.
    void FirstMode();
    void BattleMode();
    /// Shows the battle banner, then `Ready`.
    Routine EnterRoutine();

    Ref<UICharacterInfoFrame> CreateCharacterInfoFrame(const std::shared_ptr<UserDataCharacter>& userDataCharacter);
    Ref<UIBattleCharacterCanvas> CreateCharacterCanvas(const std::shared_ptr<UserDataCharacter>& userDataCharacter);
    void ShowGoodsFrame(bool isActive);

    /// The phases: gauges running, a hero's turn, and nothing to do.
    void Ready();
    void Turn(Ref<BattleCharacter> turnCharacter);
    void Hide();
    /// A card has been raised; with none, it has been put back.
    void OnUsingCard(Ref<Card> card);

    void CBButtonTurnEnd();
    void CBButtonPause();

    void MissionOpen();
    void MissionHide();
    void MissionTurn();
    void MissionEndingProcess();
    bool IsMissionCleared() const;

    void OpenStartCard(std::function<void()> onClosed);
    void OpenLevelUp(std::shared_ptr<UserDataCharacter> userDataCharacter, int levelupCount,
                     std::function<void()> onClosed);
    void OpenGetItem(const InventoryRecord& item, std::function<void()> onClosed);
    void OpenNaviMenu(Ref<BattleSpot> battleSpot);

    Ref<Transform> goodsFrame;
    Ref<UINavigation> navigation;
    Ref<DungeonTime> dungeonInfo;
    Ref<Transform> rootCharacterInfoFrames;
    Ref<UICharacterInfoFrame> characterInfoFrameTemplate;
    Ref<Transform> rootCharacterCanvas;
    Ref<UIBattleCharacterCanvas> characterCanvasTemplate;
    Ref<Image> notiClearImage;
    Ref<Image> notiBattleImage;
    Ref<Label> messageText;
    Ref<ParticleSystem> fxTurnEnd;
    Ref<UIDeckBox> deckBox;
    Ref<UIMissionBox> missionBox;
    Ref<Button> turnEndButton;
    Ref<Button> inventoryButton;
    Ref<Button> pauseButton;
    Ref<UIPanelStartCard> panelStartCard;
    Ref<UIPanelLevelUp> levelUp;
    Ref<UIPanelGetItem> panelGetItem;
    Ref<UIPanelNaviMenu> panelNaviMenu;
    FIELDS(goodsFrame, navigation, dungeonInfo, rootCharacterInfoFrames, characterInfoFrameTemplate,
           rootCharacterCanvas, characterCanvasTemplate, notiClearImage, notiBattleImage, messageText, fxTurnEnd,
           deckBox, missionBox, turnEndButton, inventoryButton, pauseButton, panelStartCard, levelUp, panelGetItem,
           panelNaviMenu)

    /// Keeps the pause button hidden.
    bool isFirstMode = false;

private:
    void OnCreate() override;
    void PrintMessage(std::string_view key);
    bool IsMissionShown() const;
};

}  // namespace game
