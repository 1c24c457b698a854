#pragma once

#include "engine/scene/component.h"

namespace engine {

/// A scene's ears. While there are listeners and every one is switched off, only sources that ignore the listener are
/// heard: a scene can so build itself in silence.
class AudioListener : public Component {
public:
    /// The level of every sound but those that ignore it, from 0 to 1.
    static float Volume();
    static void SetVolume(float volume);

private:
    void OnCreate() override;
    void OnDestroy() override;
};

}  // namespace engine
