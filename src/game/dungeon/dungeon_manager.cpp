/*
 * Keeps the dungeon's state stack and the black fade, and does the controller's work of each
 * frame. Each push, pop or replacement ends in `StateUpdate`, which derives from the new top
 * whether time passes and whether the system buttons respond. The frame update looks at the top
 * alone, so a state pushed over `Battle` also halts the battle spot's clock. Cancelling a
 * cinematic joins both halves: the state changes first, and the cut ends behind the fade.
 */
#include "game/dungeon/dungeon_manager.h"

#include <algorithm>

#include "engine/camera/target_group.h"
#include "engine/camera/virtual_camera.h"
#include "engine/particles/particle_system.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/scene/input.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_history.h"
#include "engine/ui/ui_tweens.h"
#include "game/battle/battle_character.h"
#include "game/battle/battle_spot.h"
#include "game/battle/cards/card_hand.h"
#include "game/battle/cards/preview_card_hand.h"
#include "game/battle/hud/ui_panel_battle.h"
#include "game/core/frame_count.h"
#include "game/core/object_pool.h"
#include "game/core/time_manager.h"
#include "game/dungeon/arrow_renderer.h"
#include "game/dungeon/panels/ui_notice_message.h"
#include "game/dungeon/panels/ui_panel_player.h"
#include "game/dungeon/rooms/sub_dungeon_portal.h"
#include "game/dungeon/shorthands.h"
#include "game/screens/inventory/ui_inventory_item.h"
#include "game/ui/ui_text_box.h"

namespace game {
namespace {

using State = DungeonManager::State;

constexpr float kGroupTurnRate = 6;
constexpr float kFadeAfterCancelledCut = 0.5f;

// The range relies on the order in which `DungeonState` declares its values: one inserted between
// `FirstAttackTurn` and `Acting` lets time pass too.
bool TimePassesIn(State state) {
    return state == State::Moving || state == State::Event ||
           (state >= State::FirstAttackTurn && state <= State::Acting);
}

/// Height over width, from which a screen counts as squarish.
constexpr float kSquarishScreen = 0.7f;

/// Every frame, because a window can change its shape.
void MatchScreenShape(const std::vector<Ref<CanvasScaler>>& scalers) {
    const Vec2 screen = App().ScreenSize();
    // A 1024 by 768 screen gives 0.75 and so a match of 0; 1920 by 1080 gives 0.56 and an empty
    // optional.
    const std::optional<float> match = screen.y / screen.x >= kSquarishScreen ? std::optional(0.0f) : std::nullopt;
    for (const Ref<CanvasScaler> scaler : scalers) scaler->matchWidthOrHeight = match;
}

}  // namespace

REGISTER_TYPE(DungeonManager, Component, EnterDungeon, CBButtonSaveAndQuit, OnInventoryClick)

void DungeonManager::SetState(State newState) {
    stateStack.clear();
    PushState(newState);
}

void DungeonManager::PushState(State newState) {
    stateStack.push_back(newState);
    StateUpdate();
}

State DungeonManager::PopState() {
    // On an empty stack this looks for `Init`, finds nothing and returns `Init`.
    return PopState(state());
}

State DungeonManager::PopState(State pushed) {
    const auto found = std::find(stateStack.rbegin(), stateStack.rend(), pushed);
    // Only the topmost match goes. `base()` points one past the element found, hence the `prev`.
    // Taking `Popup` from MenuSelect, Popup, Event leaves MenuSelect, Event and returns `Event`.
    if (found != stateStack.rend()) stateStack.erase(std::prev(found.base()));
    StateUpdate();
    return state();
}

bool DungeonManager::TakesWorldTaps() const {
    return state() == State::MenuSelect && !UIHistory::Get().Top();
}

bool DungeonManager::CheckState(State checkState) const {
    return std::ranges::count(stateStack, checkState) > 0;
}

State DungeonManager::GetDungeonState() const {
    const auto found = std::find_if(stateStack.rbegin(), stateStack.rend(), [](State s) { return s != State::Popup; });
    // A stack of nothing but popups yields `Popup`, an empty one `Init`.
    return found == stateStack.rend() ? state() : *found;
}

bool DungeonManager::IsWorldBuilt() const {
    return !stateStack.empty() && !worldHold_.IsHeld();
}

void DungeonManager::SetTimeProgress(bool isProgress) {
    Weather().IsTimeUpdate = isProgress;
}

void DungeonManager::StateUpdate() {
    // With no state left, the clock and the buttons stay as the last one set them.
    if (stateStack.empty()) return;
    SetTimeProgress(TimePassesIn(state()));
    if (UserDataManager::Instance().Dungeon) {
        panelPlayer->SetSystemButtonInteractable(state() == State::Turn || state() == State::MenuSelect);
    }
}

void DungeonManager::ShowFadeImage(bool isFadeOpen, Callback onEnd) {
    // A fade-out still running would go on pulling the alpha down and switch the image off at its
    // end.
    tween::Kill(fadeImage);
    fadeImage->GetObject()->SetActive(true);
    if (isFadeOpen) {
        tween::Fade(fadeImage, 1, kFadeTime);
        // Apart from the fade itself, which a later one may cut short.
        if (onEnd) tween::After(this, kFadeTime, std::move(onEnd));
        return;
    }
    fadeImage->SetAlpha(1);
    // Here the callback runs before this method returns, not `kFadeTime` later.
    if (onEnd) onEnd();
}

void DungeonManager::HideFadeImage(float time) {
    tween::Kill(fadeImage);
    tween::Fade(fadeImage, 0, time).OnComplete([image = fadeImage] { image->GetObject()->SetActive(false); });
}

void DungeonManager::OnUpdate() {
    const Input& input = App().GetInput();
    if (cursor) cursor->GetTransform()->SetPosition(ToVec3(input.PointerPosition()));
    if (input.WasKeyPressed(Key::Back)) OnBackKey();
    // A fade that the pause has frozen must not keep the pointer from the pause menu.
    fadeImage->raycastTarget = Time::Scale() > 0;
    MatchScreenShape(canvasScaler);

    if (state() == State::Battle) {
        nowBattleSpot->TimeUpdate(TimeManager::DeltaCooltime());
    } else if (state() == State::Moving) {
        const Ref<Transform> group = targetGroup->GetTransform();
        const Quat heading = characters.front()->GetTransform()->Rotation();
        // At 60 frames a second each step covers a tenth of the remaining turn. From a sixth of a
        // second upwards the clamp lands exactly on the heading instead of overshooting.
        group->SetRotation(Slerp(group->Rotation(), heading, Clamp01(Time::Delta() * kGroupTurnRate)));
    }
}

void DungeonManager::OnBackKey() {
    if (state() == State::Title && Tutorials().Check(TutorialCode::CheckFirstBattle)) {
        CBButtonSaveAndQuit();
    } else if (state() == State::Cinematic) {
        // Leaving `Cinematic` before the fade starts keeps a second key press from cancelling
        // again.
        SetState(State::CinematicCanceling);
        // The spot is captured now, because `nowBattleSpot` may have changed by the time the
        // screen is black.
        ShowFadeImage(true, [this, spot = nowBattleSpot] {
            spot->CancelCinematicCut();
            HideFadeImage(kFadeAfterCancelledCut);
        });
    }
}

}  // namespace game
