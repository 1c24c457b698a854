#pragma once

#include <memory>
#include <vector>

#include "engine/audio/voice.h"

namespace engine {

/// The sound card. It follows the audio state and never changes it; with no device it does nothing.
class Speaker {
public:
    Speaker();
    ~Speaker();

    bool IsOpen() const;

    /// Call once a frame with `Audio::Voices()`. Starts the new voices, stops those that are gone and sets the volumes.
    void Update(const std::vector<Voice>& voices);
    /// Holds every sound where it is, for as long as no frames run.
    void SetPaused(bool paused);

private:
    class Mixer;
    std::unique_ptr<Mixer> mixer_;
};

}  // namespace engine
