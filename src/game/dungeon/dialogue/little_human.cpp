#include "game/dungeon/dialogue/little_human.h"

#include "engine/animation/animator.h"
#include "engine/audio/audio.h"
#include "engine/camera/virtual_camera.h"
#include "engine/particles/particle_system.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "game/battle/battle_character.h"
#include "game/battle/hud/ui_panel_battle.h"
#include "game/dungeon/dialogue/dialog_manager.h"
#include "game/dungeon/dialogue/ui_dialog_box.h"
#include "game/dungeon/dungeon_manager.h"
#include "game/gamedata/game_data_manager.h"

namespace game {
namespace {

using State = DungeonManager::State;

constexpr float kRightOfHero = 1.8f;
constexpr float kAheadOfHero = 1.2f;
constexpr float kPoseFadeTime = 0.1f;
constexpr float kGrowTime = 0.3f;
constexpr float kNameDelay = 1;
constexpr float kCameraTime = 0.5f;

void ShowBattlePanel(bool isShown) {
    DungeonManager::Instance().panelBattle->GetObject()->SetActive(isShown);
}

}  // namespace

REGISTER_TYPE(LittleHuman, Component)
REGISTER_TYPE(LittleHumanMerchant, LittleHuman)
REGISTER_TYPE(UIPopupLittleHumanMenu, UIPopup)

void LittleHuman::ReadRow() {
    gameData = &GameDataManager::GetData().gameDataLittleHuman[id];
    nameText->SetText(gameData->name);
}

void LittleHuman::Show(Ref<BattleCharacter> baseCharacter) {
    ReadRow();
    const Ref<Transform> hero = baseCharacter->GetTransform();
    GetTransform()->SetPosition(hero->Position() + hero->Right() * kRightOfHero + hero->Forward() * kAheadOfHero);
    GetTransform()->LookAt(hero->Position());
    StartRoutine(AppearRoutine());
}

Routine LittleHuman::AppearRoutine() {
    nameText->GetObject()->SetActive(false);
    fxShow->Play();
    GetComponentInChildren<Animator>()->CrossFade("Jump", kPoseFadeTime);
    GetTransform()->SetLocalScale(0);
    tween::Scale(GetTransform(), 1, kGrowTime);
    co_await WaitSeconds(kNameDelay);
    nameText->GetObject()->SetActive(true);
}

void LittleHuman::OnPointerUp() {
    if (!DungeonManager::Instance().TakesWorldTaps()) return;
    // The last talk may be about to bring the panel back.
    StopRoutine("Talk");
    StartRoutine(TalkRoutine(), "Talk");
}

Routine LittleHuman::TalkRoutine() {
    DungeonManager& dungeon = DungeonManager::Instance();
    ShowBattlePanel(false);
    dungeon.SetState(State::LittleHumanView);
    SetCloseUp(true);
    GetComponentInChildren<Animator>()->CrossFade("Wave", kPoseFadeTime);
    Audio::PlayNamed("little-human");
    co_await WaitSeconds(kCameraTime);

    DialogManager& dialogue = DialogManager::Instance();
    const Completion closed;
    dialogue.Push(this, gameData->dialogId, Owned(this, &LittleHuman::OnMenuClicked))->onClosed = closed.Callback();
    co_await closed;

    SetCloseUp(false);
    dungeon.SetState(State::MenuSelect);
    co_await WaitSeconds(kCameraTime);
    ShowBattlePanel(true);
}

// The battle panel is needed meanwhile: it shows what is found, and the search waits for that to be closed.
void LittleHuman::Search(std::function<void()> onEnd) {
    DungeonManager& dungeon = DungeonManager::Instance();
    SetCloseUp(false);
    ShowBattlePanel(true);
    dungeon.Search(Owned(this, [this, onEnd, talkState = dungeon.GetDungeonState()](bool /*found*/) {
        ShowBattlePanel(false);
        SetCloseUp(true);
        onEnd();
        DungeonManager::Instance().SetState(talkState);
    }));
}

void LittleHuman::SetCloseUp(bool isCloseUp) {
    const Ref<VirtualCamera> camera = DungeonManager::Instance().GetCMCamera(CMCameraKind::LittleHuman);
    camera->follow = camera->lookAt = GetTransform();
    camera->priority = isCloseUp ? DungeonManager::kCloseUpCameraPriority : DungeonManager::kLoweredCameraPriority;
}

void UIPopupLittleHumanMenu::Open(int littleHumanId, std::function<void()> onClosed) {
    Open();
    onEnd = std::move(onClosed);
    humanId = littleHumanId;
}

void UIPopupLittleHumanMenu::OnExitStart() {
    UIPopup::OnExitStart();
    if (const auto callback = onEnd) callback();
}

}  // namespace game
