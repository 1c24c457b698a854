/*
 * Plays a timeline on demand and, at `End`, runs the caller's callback once, sets the tutorial
 * code if one is its condition, and switches its object off.
 */
#include "game/battle/cinematic_cut.h"

#include "engine/timeline/timeline.h"
#include "game/dungeon/guides/tutorial_manager.h"

namespace game {

REGISTER_TYPE(CinematicCut, Component, End)

// One that is inactive in its scene is created only by its first `Play`.
void CinematicCut::OnCreate() {
    if (!onEnd_) GetObject()->SetActive(false);
}

bool CinematicCut::IsPlaying() const {
    return playableDirector->IsPlaying();
}

bool CinematicCut::IsPlayable(Timing askedTiming) const {
    if (askedTiming != timing) return false;
    return condition == Condition::Always || !TutorialManager::Instance().Check(conditionTutorialCode);
}

void CinematicCut::Play(std::function<void()> onEnd) {
    // Stored before the object is activated, since that may run `OnCreate`, which switches the
    // object off again when there is no callback.
    onEnd_ = std::move(onEnd);
    GetObject()->SetActive(true);
    if (timeline) playableDirector->timeline = timeline;
    playableDirector->Play();
}

void CinematicCut::End() {
    if (const auto onEnd = std::exchange(onEnd_, nullptr)) onEnd();
    if (condition == Condition::TutorialCode) TutorialManager::Instance().SetCode(conditionTutorialCode);
    GetObject()->SetActive(false);
}

}  // namespace game
