/*
 * Switches the frame around the title room between its modes, and slides the main menu in and the
 * play button out. Init, FirstMode and LoadMode begin with ClearTitleRoom, which ends both slides
 * and hides the title's parts, and then show what their mode needs, so they don't depend on the
 * mode before. After Init, ShowMainMenu raises the menu and OnShown adds the extras once it has
 * arrived. HideTitle breaks that off and sends the play button below the screen.
 */
#include "game/dungeon/panels/ui_panel_player.h"

#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_element.h"
#include "engine/ui/ui_tweens.h"
#include "game/core/object_pool.h"
#include "game/dungeon/dungeon_manager.h"
#include "game/dungeon/panels/panel_helpers.h"
#include "game/player/user_data_manager.h"
#include "game/screens/chest_boxes/ui_chest_box_button.h"
#include "game/screens/widgets/system_menu_box.h"
#include "game/ui/ui_text_box.h"

namespace game {
namespace {

constexpr float kBelowScreenY = -300;
constexpr float kSlideTime = 0.4f;
constexpr Vec2 kChestIconSize{100, 100};

}  // namespace

REGISTER_TYPE(UIPanelPlayer, Component, CBButtonStartFirstBattle, CBButtonPlay, CBButtonQuit)

void UIPanelPlayer::Init() {
    ClearTitleRoom();
    SetShown(nicknameTextBox, false);
    SetShown(playButton, true);
    SetShown(rootMainmenuFrame, true);
    // Parks the menu at -300, from where ShowMainMenu slides it up to 0.
    rootMainmenuFrame->SetAnchoredY(kBelowScreenY);
    chestBoxButton->Init();
    rootSystemBox->SetActive(true);
    SystemButtonActiveUpdate(/*isBattleState=*/false);
}

void UIPanelPlayer::FirstMode() {
    ClearTitleRoom();
    firstDungeonInTitle->SetActive(true);
    SetShown(nicknameTextBox, false);
    SetShown(rootMainmenuFrame, false);
    SetShown(playButton, true);
    rootSystemBox->SetActive(false);
}

void UIPanelPlayer::LoadMode() {
    ClearTitleRoom();
    SetShown(rootMainmenuFrame, false);
    SetShown(playButton, false);
    rootSystemBox->SetActive(true);
    SystemButtonActiveUpdate(/*isBattleState=*/true);
    NicknameReflash();
}

void UIPanelPlayer::BattleMode() {
    LoadMode();
}

void UIPanelPlayer::ClearTitleRoom() {
    // The two slides end differently on purpose. The menu's is killed so that OnShown does not
    // bring the extras back, while the play button's is completed so that its callback puts the
    // button back in its place. Callers set the button's visibility afterwards, because that
    // callback also hides it.
    menuSlide_.Kill();
    playSlide_.Complete();
    titleElement->Hide();
    firstDungeonInTitle->SetActive(false);
    HideTitleRoomExtras();
}

void UIPanelPlayer::HideTitleRoomExtras() {
    tween::Complete(chestBoxButton->GetObject());
    SetShown(chestBoxButton, false);
    SetShown(rootBuyChestBoxes, false);
    SetShown(goodsFrame, false);
    SetShown(quitButton, false);
}

void UIPanelPlayer::ShowTitle() {
    titleElement->Show();
}

void UIPanelPlayer::HideTitle() {
    // A quick player presses play while the menu is still coming up, and its extras must not follow into the run.
    menuSlide_.Kill();
    titleElement->Hide();
    HideTitleRoomExtras();

    const Ref<RectTransform> play = RectOf(playButton);
    // Has to come before the position is read below. With a slide still running, the button would
    // be part of the way down, and that point would be taken for its home and restored at the end.
    playSlide_.Complete();
    playSlide_ =
        tween::AnchoredMoveY(play, kBelowScreenY, kSlideTime).OnComplete([play, home = play->AnchoredPosition()] {
            SetShown(play, false);
            play->SetAnchoredPosition(home);
        });
}

void UIPanelPlayer::ShowMainMenu() {
    // The system buttons work from the start of the slide, while the extras wait for its end in
    // OnShown.
    SetSystemButtonInteractable(true);
    menuSlide_ =
        tween::AnchoredMoveY(rootMainmenuFrame, 0, kSlideTime).OnComplete(Owned(this, &UIPanelPlayer::OnShown));
}

void UIPanelPlayer::OnShown() {
    SetShown(rootBuyChestBoxes, true);
    ReflashBuyChestBoxes();
    chestBoxButton->Show();
    SetShown(goodsFrame, true);
    SetShown(quitButton, true);
    NicknameReflash();
}

void UIPanelPlayer::NicknameReflash() {
    const std::string& nickname = UserDataManager::Instance().Player->nickname;
    // An empty nickname leaves the box as it is, so one that Init or FirstMode has hidden stays
    // hidden.
    if (nickname.empty()) return;
    SetShown(nicknameTextBox, true);
    nicknameTextBox->SetText(nickname);
    nicknameTextBox->GetComponentInChildren<Label>()->color = kAccentColor;
}

void UIPanelPlayer::ReflashBuyChestBoxes() {
    // The old icons go first, so that a repeated call does not list the same boxes twice.
    RecycleChildren(rootBuyChestBoxes);
    for (const int boxId : UserDataManager::Instance().Player->buyChestBoxes) {
        const Ref<RectTransform> icon = RectOf(Spawn(assetChestBoxImage->GetImage(boxId), rootBuyChestBoxes));
        icon->SetSize(kChestIconSize);
    }
}

void UIPanelPlayer::SystemButtonActiveUpdate(bool isBattleState) {
    // Inactive boxes are included, so that one hidden in an earlier state still hears of the new
    // one.
    for (const auto& box : rootSystemBox->GetComponentsInChildren<SystemMenuBox>(/*includeInactive=*/true)) {
        box->ActiveUpdate(isBattleState);
    }
}

void UIPanelPlayer::SetSystemButtonInteractable(bool interactable) {
    for (const auto& button : rootSystemBox->GetComponentsInChildren<Button>()) button->interactable = interactable;
}

float UIPanelPlayer::GetNicknameWidth() const {
    return nicknameTextBox->GetObject()->IsActiveSelf() ? nicknameTextBox->Size().x : 0;
}

void UIPanelPlayer::CBButtonStartFirstBattle() {
    DungeonManager::Instance().FirstDungeonStart();
}
void UIPanelPlayer::CBButtonPlay() {
    DungeonManager::Instance().EnterDungeon();
}
void UIPanelPlayer::CBButtonQuit() {
    DungeonManager::Instance().CBButtonSaveAndQuit();
}

}  // namespace game
