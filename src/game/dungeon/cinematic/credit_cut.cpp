#include "game/dungeon/cinematic/credit_cut.h"

#include "engine/scene/input.h"
#include "engine/scene/time.h"
#include "engine/timeline/timeline.h"
#include "engine/ui/ui_history.h"
#include "game/dungeon/dungeon_manager.h"

namespace game {
namespace {

constexpr float kHurriedTimeScale = 5;

}  // namespace

REGISTER_TYPE(CreditCut, Component, Play, End)

void CreditCut::OnCreate() {
    playableDirector->GetObject()->SetActive(false);
}

bool CreditCut::IsPlaying() const {
    return playableDirector->GetObject()->IsActiveSelf();
}

void CreditCut::OnUpdate() {
    if (!IsPlaying()) return;
    isCanceling |= App().GetInput().WasKeyPressed(Key::Back);
    KeepPace();
}

/// Over the pause menu the run stays frozen, also when that menu finishes opening after the credits have begun.
void CreditCut::KeepPace() {
    wasPaused_ |= Time::Scale() == 0;
    const float speed = isCanceling ? kHurriedTimeScale : 1;
    playableDirector->realTimeSpeed = wasPaused_ ? speed : 0;
    if (!wasPaused_) Time::SetScale(speed);
}

void CreditCut::Play() {
    if (IsPlaying()) return;
    // Like a popup, so that the game waits and the back key means nothing else.
    DungeonManager::Instance().PushState(DungeonManager::State::Popup);
    UIHistory::Get().DisableBack();
    wasPaused_ = false;
    isCanceling = false;
    KeepPace();

    for (const Ref<Object> object : hideObjects) object->SetActive(false);
    playableDirector->GetObject()->SetActive(true);
    playableDirector->Play();
}

void CreditCut::End() {
    if (!IsPlaying()) return;
    for (const Ref<Object> object : hideObjects) object->SetActive(true);
    playableDirector->GetObject()->SetActive(false);

    Time::SetScale(wasPaused_ ? 0 : 1);
    UIHistory::Get().EnableBack();
    DungeonManager::Instance().PopState(DungeonManager::State::Popup);
}

}  // namespace game
