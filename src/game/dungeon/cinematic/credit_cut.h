#pragma once

#include <vector>

#include "game/core/engine.h"

namespace engine {
class TimelinePlayer;
}

namespace game {

/// The credits. The back key hurries them.
class CreditCut : public Component {
public:
    void Play();
    void End();
    bool IsPlaying() const;

    Ref<TimelinePlayer> playableDirector;
    std::vector<Ref<Object>> hideObjects;
    FIELDS(playableDirector, hideObjects)

    bool isCanceling = false;

private:
    void OnCreate() override;
    void OnUpdate() override;

    void KeepPace();

    bool wasPaused_ = false;
};

}  // namespace game
