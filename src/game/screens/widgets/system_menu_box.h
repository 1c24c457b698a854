#pragma once

#include "game/core/engine.h"

namespace engine {
class ParticleSystem;
}

namespace game {

class UINumber;

/// A box of the system menu, which the player panel shows and hides.
class SystemMenuBox : public Component {
public:
    void ActiveUpdate(bool isBattleState);

    bool useableOffline = true;
    bool showBattleState = true;
    FIELDS(useableOffline, showBattleState)
};

/// Shows the diamonds as points: one for each hundredth.
class SystemMenuBoxPoint : public SystemMenuBox {
public:
    void UpdatePoint(int newPoint);

    Ref<UINumber> pointNumber;
    Ref<ParticleSystem> fxGet;
    FIELDS(pointNumber, fxGet)

    int lastPoint = 0;

private:
    void OnUpdate() override;

    bool isListening_ = false;
};

}  // namespace game
