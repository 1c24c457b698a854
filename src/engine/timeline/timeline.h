#pragma once

#include <memory>
#include <vector>

#include "engine/scene/object.h"

namespace engine {

/// What one clip does during one play. Every clip that is reached gets at least one frame, however short it is.
class ClipBehaviour {
public:
    virtual ~ClipBehaviour() = default;
    virtual void OnStart() {}
    /// `progress` runs from 0 to 1.
    virtual void OnFrame(float /*progress*/) {}
    /// When the clip ends, or the timeline is stopped during it.
    virtual void OnStop() {}
};

struct ScheduledClip {
    float start = 0;
    float duration = 0;
    std::unique_ptr<ClipBehaviour> behaviour;
};

/// A kind of track: its `FIELDS` are what it is bound to and its clips. `REGISTER_TYPE(Mine, TimelineTrack)`.
class TimelineTrack : public Reflected {
public:
    /// Adds the track's clips for one play.
    virtual void Schedule(std::vector<ScheduledClip>& schedule) const = 0;
};

/// A cut-scene's tracks. It is a component so that they can refer to the objects round it. It lasts until its last
/// clip ends. docs/timelines.md tells the format.
class Timeline : public Component {
public:
    std::vector<Polymorphic<TimelineTrack>> tracks;
    FIELDS(tracks)
};

/// Plays a timeline on scaled time. Deactivating its object stops it.
class TimelinePlayer : public Component {
public:
    /// From the beginning, also when it is playing.
    void Play();
    void Stop();
    /// Still true while the clips at the very end are called.
    bool IsPlaying() const { return play_ != nullptr; }

    /// With none, the timeline on this object.
    Ref<Timeline> timeline;
    FIELDS(timeline)

    /// Above 0, it plays on real time at that speed, so also while the game is paused.
    float realTimeSpeed = 0;

private:
    struct Performance;

    void OnUpdate() override;
    void OnDisable() override { Stop(); }

    std::shared_ptr<Performance> play_;
};

}  // namespace engine
