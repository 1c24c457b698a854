/*
 * Drives the HUD of a dungeon run by switching widgets on and off as the battle moves between
 * phases. `Init` or `FirstMode` sets the layout, `EnterRoutine` plays the banner and falls into
 * `Ready`, and `Turn` then unlocks the controls for one character until `Hide` clears them.
 * `isFirstMode` is the state that outlives a phase: the pause button stays hidden while it is set.
 * Missions, rewards and menus are passed on to child panels, which receive the caller's closing
 * callback.
 */
#include "game/battle/hud/ui_panel_battle.h"

#include "engine/audio/audio_source.h"
#include "engine/particles/particle_system.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_tweens.h"
#include "game/app/ui_popup_pause.h"
#include "game/battle/cards/card_hand.h"
#include "game/battle/hud/ui_battle_character_canvas.h"
#include "game/battle/hud/ui_character_info_frame.h"
#include "game/battle/hud/ui_deck_box.h"
#include "game/battle/hud/ui_panel_start_card.h"
#include "game/core/fx_helper.h"
#include "game/core/object_pool.h"
#include "game/core/text_helper.h"
#include "game/dungeon/dungeon_manager.h"
#include "game/dungeon/panels/dungeon_time.h"
#include "game/dungeon/panels/panel_helpers.h"
#include "game/dungeon/panels/ui_navigation.h"
#include "game/dungeon/panels/ui_panel_get_item.h"
#include "game/dungeon/panels/ui_panel_level_up.h"
#include "game/dungeon/panels/ui_panel_navi_menu.h"
#include "game/screens/missions/ui_mission_box.h"

namespace game {
namespace {

constexpr float kNavigationGap = 55;
constexpr float kBannerStretch = 10;
constexpr float kBannerSweepTime = 0.15f;
// Counted from the start of the sweep in, not from its end: of the 1.5 seconds, 0.15 go to the
// sweep, so the banner rests at full width for about 1.35.
constexpr float kBannerTime = 1.5f;
constexpr float kSnapTime = 0.1f;

// Widgets of different types fit in one list because each is passed as a component. Null entries
// are skipped, so a layout that lacks a widget can still use the same list.
void HideAll(std::initializer_list<Ref<Component>> parts) {
    for (const Ref<Component> part : parts) {
        if (part) SetShown(part, false);
    }
}

}  // namespace

REGISTER_TYPE(UIPanelBattle, Component, CBButtonTurnEnd, CBButtonPause)

void UIPanelBattle::OnCreate() {
    HideAll({notiBattleImage, notiClearImage, panelStartCard, levelUp, panelGetItem, panelNaviMenu, turnEndButton,
             inventoryButton, deckBox, messageText, goodsFrame});
    MissionHide();
}

// Undoes `FirstMode` as well as the leftovers of a run: the flag is cleared, and the pause button
// and goods frame come back here because `BattleMode` touches neither.
void UIPanelBattle::Init(float nicknameSizeX) {
    isFirstMode = false;
    SetShown(pauseButton, true);
    // A run that was given up may have left any of these behind.
    HideAll({turnEndButton, messageText, deckBox, notiBattleImage, notiClearImage, levelUp, panelGetItem});
    ShowGoodsFrame(true);
    BattleMode();
    // A nickname 120 wide puts the strip at 120 + 55 = 175. `FirstMode` uses the gap alone, as if
    // the nickname had no width.
    RectOf(navigation)->SetAnchoredX(nicknameSizeX + kNavigationGap);
}

void UIPanelBattle::FirstMode() {
    HideAll({pauseButton, turnEndButton, goodsFrame, navigation, dungeonInfo});
    RectOf(navigation)->SetAnchoredX(kNavigationGap);
    isFirstMode = true;
}

void UIPanelBattle::BattleMode() {
    SetShown(navigation, true);
    SetShown(dungeonInfo, true);
    SetShown(rootCharacterInfoFrames, true);
    navigation->Setting();
    dungeonInfo->Init();
}

Routine UIPanelBattle::EnterRoutine() {
    // The turn-end button stays away while the banner plays; `Ready` brings it back, still locked.
    SetShown(turnEndButton, false);
    SetShown(pauseButton, !isFirstMode);
    if (const Ref<Image> banner = notiBattleImage) {
        // Tweens from an earlier entry are killed before the banner is reset, since a fade-out
        // still running would finish by hiding it.
        tween::Kill(banner->GetObject());
        SetShown(banner, true);
        // The banner starts transparent and ten times as wide, then narrows to its normal width
        // while it fades in.
        banner->color = Color::Hex(0xFFFFFF, 0);
        banner->GetTransform()->SetLocalScale({kBannerStretch, 1, 1});
        tween::ScaleX(banner->GetTransform(), 1, kBannerSweepTime);
        tween::Fade(banner, 1, kBannerSweepTime);
        FXHelper::PlaySound(banner->GetComponent<AudioSource>());
        co_await WaitSeconds(kBannerTime);

        tween::ScaleX(banner->GetTransform(), kBannerStretch, kBannerSweepTime);
        // Hiding waits for the fade to finish, but the routine does not: `Ready` runs while the
        // banner is still sweeping out. Without a banner, `Ready` follows at once.
        tween::Fade(banner, 0, kBannerSweepTime).OnComplete([banner] { SetShown(banner, false); });
    }
    Ready();
}

Ref<UICharacterInfoFrame> UIPanelBattle::CreateCharacterInfoFrame(
    const std::shared_ptr<UserDataCharacter>& userDataCharacter) {
    return Spawn(characterInfoFrameTemplate, rootCharacterInfoFrames)->Setting(userDataCharacter);
}

Ref<UIBattleCharacterCanvas> UIPanelBattle::CreateCharacterCanvas(
    const std::shared_ptr<UserDataCharacter>& userDataCharacter) {
    return Spawn(characterCanvasTemplate, rootCharacterCanvas)->Setting(userDataCharacter);
}

void UIPanelBattle::ShowGoodsFrame(bool isActive) {
    SetShown(goodsFrame, isActive);
}

void UIPanelBattle::PrintMessage(std::string_view key) {
    messageText->SetText(TextHelper::Get(key));
}

void UIPanelBattle::Ready() {
    HideAll({inventoryButton, deckBox});
    SetShown(turnEndButton, true);
    // Visible but locked, because no character has the turn yet. `Turn` unlocks it through
    // `OnUsingCard(nullptr)`.
    turnEndButton->interactable = false;
    SetShown(messageText, true);
    PrintMessage("용사의쿨타임안내메시지");
}

void UIPanelBattle::Turn(Ref<BattleCharacter> turnCharacter) {
    SetShown(pauseButton, !isFirstMode);
    SetShown(messageText, true);
    SetShown(turnEndButton, true);
    // Starts the turn in the state of no raised card, which unlocks the turn-end button and sets
    // the matching message.
    OnUsingCard(nullptr);
    SetShown(deckBox, true);
    deckBox->Reflash(turnCharacter);
}

void UIPanelBattle::Hide() {
    HideAll({pauseButton, messageText, turnEndButton, inventoryButton, deckBox});
}

void UIPanelBattle::OnUsingCard(Ref<Card> card) {
    // A raised card locks the turn-end button, and putting it back unlocks it, so the turn cannot
    // be ended from here halfway through playing a card. Only the text changes; showing the label
    // is left to `Turn` and `Ready`.
    turnEndButton->interactable = !card;
    HideAll({inventoryButton});
    PrintMessage(card ? "카드사용안내메시지" : "사용할카드안내메시지");
}

void UIPanelBattle::CBButtonTurnEnd() {
    DungeonManager& dungeon = DungeonManager::Instance();
    // The turn cannot end before it has been handed over, and stopping the draw would leave cards unseen.
    if (dungeon.state() == DungeonState::TurnChanging) return;
    FXHelper::Play(fxTurnEnd);
    // The selection is dropped first, then the hand's routines are stopped, and only then are the
    // cards put in order, so that no routine of the hand is left to compete with the 0.1 second
    // reorder.
    dungeon.SelectedCharacter(nullptr);
    dungeon.cardHand->StopAllRoutines();
    dungeon.cardHand->Reorder(/*isAnimate=*/true, 0, kSnapTime);
}

void UIPanelBattle::CBButtonPause() {
    UIPopupPause::Popup()->Open();
}

bool UIPanelBattle::IsMissionShown() const {
    // The mission box's own active flag stands for a mission in progress. The turn, ending and
    // cleared calls all go through this test, so with a hidden or absent box they do nothing, and
    // `IsMissionCleared` answers false.
    return missionBox && missionBox->GetObject()->IsActiveSelf();
}

void UIPanelBattle::MissionOpen() {
    if (missionBox) missionBox->Open();
}

void UIPanelBattle::MissionHide() {
    if (missionBox) missionBox->Hide();
}

void UIPanelBattle::MissionTurn() {
    if (IsMissionShown()) missionBox->Turn();
}

void UIPanelBattle::MissionEndingProcess() {
    if (IsMissionShown()) missionBox->MissionEndingProcess();
}

bool UIPanelBattle::IsMissionCleared() const {
    return IsMissionShown() && missionBox->isCleared();
}

void UIPanelBattle::OpenStartCard(std::function<void()> onClosed) {
    panelStartCard->Show(std::move(onClosed));
}

void UIPanelBattle::OpenLevelUp(std::shared_ptr<UserDataCharacter> userDataCharacter, int levelupCount,
                                std::function<void()> onClosed) {
    levelUp->Show(std::move(userDataCharacter), levelupCount, std::move(onClosed));
}

void UIPanelBattle::OpenGetItem(const InventoryRecord& item, std::function<void()> onClosed) {
    panelGetItem->Show(item, std::move(onClosed));
}

void UIPanelBattle::OpenNaviMenu(Ref<BattleSpot> battleSpot) {
    panelNaviMenu->OpenMenu(battleSpot);
}

}  // namespace game
