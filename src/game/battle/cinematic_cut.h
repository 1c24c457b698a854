#pragma once

#include <functional>

#include "game/core/engine.h"
#include "game/player/player_enums.h"

namespace engine {
class Timeline;
class TimelinePlayer;
}  // namespace engine

namespace game {

/// A spot's cut-scene. Its object is active only from `Play` to `End`, which its timeline must call last.
class CinematicCut : public Component {
public:
    /// `Enter` is played as the party sets off from the spot.
    NESTED_ENUM(Timing, Enter, Arrivel, BattleEnd, AfterCleared)
    /// `TutorialCode` plays until `conditionTutorialCode` is set, and sets it.
    NESTED_ENUM(Condition, Always, TutorialCode)

    bool IsPlaying() const;
    bool IsPlayable(Timing askedTiming) const;
    void Play(std::function<void()> onEnd);
    /// Also cancels it.
    void End();

    Timing timing = Timing::Enter;
    Condition condition = Condition::Always;
    TutorialCode conditionTutorialCode = TutorialCode::CheckFirstBattle;
    Ref<TimelinePlayer> playableDirector;
    /// With none, the player's own.
    Ref<Timeline> timeline;
    FIELDS(timing, condition, conditionTutorialCode, playableDirector, timeline)

private:
    void OnCreate() override;

    std::function<void()> onEnd_;
};

}  // namespace game
