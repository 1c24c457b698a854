#pragma once

#include "engine/ui/fwd.h"
#include "game/core/engine.h"

namespace engine {
class AudioSource;
}

namespace game {

/// Drives the logo scene, and hands over to the title.
class FirstManager : public Component {
public:
    Ref<AudioSource> showLogoAudio;
    Ref<Image> backgroundImage;
    Ref<Image> logoImage;
    FIELDS(showLogoAudio, backgroundImage, logoImage)

private:
    void OnStart() override;

    Routine LogoRoutine();
    Routine EnterRoutine();
    Routine LingerRoutine();
    Routine LeaveRoutine();
};

}  // namespace game
