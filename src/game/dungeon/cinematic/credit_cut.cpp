#include "game/dungeon/cinematic/credit_cut.h"

#include "engine/scene/input.h"
#include "engine/scene/time.h"
#include "engine/timeline/timeline.h"
#include "engine/ui/ui_navigation.h"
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
    if (isCanceling || !IsPlaying() || !App().GetInput().WasKeyPressed(Key::Back)) return;
    if (wasPaused_) {
        playableDirector->realTimeSpeed = kHurriedTimeScale;
    } else {
        Time::SetScale(kHurriedTimeScale);
    }
    isCanceling = true;
}

void CreditCut::Play() {
    if (IsPlaying()) return;
    // Like a popup, so that the game waits and the back key means nothing else.
    DungeonManager::Instance().PushState(DungeonManager::State::Popup);
    UINavigation::Get().DisableBack();
    wasPaused_ = Time::Scale() == 0;
    // Over the pause menu the run stays frozen.
    playableDirector->realTimeSpeed = wasPaused_ ? 1 : 0;

    for (const Ref<Object> object : hideObjects) object->SetActive(false);
    playableDirector->GetObject()->SetActive(true);
    playableDirector->Play();
    isCanceling = false;
}

void CreditCut::End() {
    if (!IsPlaying()) return;
    for (const Ref<Object> object : hideObjects) object->SetActive(true);
    playableDirector->GetObject()->SetActive(false);

    Time::SetScale(wasPaused_ ? 0 : 1);
    UINavigation::Get().EnableBack();
    DungeonManager::Instance().PopState(DungeonManager::State::Popup);
}

}  // namespace game
