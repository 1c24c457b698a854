/*
 * Defines four kinds of track: switching an object on, raising a camera's priority, moving a
 * transform and invoking bindings. Each is a SimpleTrack over a clip struct that holds both the
 * data fields and the callbacks. Schedule hands a play its own copies, so state kept during one
 * play never reaches the stored clips.
 */
#include "engine/camera/virtual_camera.h"
#include "engine/content/binding.h"
#include "engine/timeline/timeline.h"
#include "engine/tween/ease.h"

namespace engine {
namespace {

/// Above any priority that the game gives.
constexpr int kShotPriority = 1000;

/// A track whose clips are their own behaviours: each play gets copies of them.
template <class Clip>
class SimpleTrack : public TimelineTrack {
public:
    void Schedule(std::vector<ScheduledClip>& schedule) const override {
        for (const Clip& clip : clips) schedule.push_back({clip.start, clip.duration, std::make_unique<Clip>(clip)});
    }

    std::vector<Clip> clips;
    FIELDS(clips)
};

struct TimedClip : ClipBehaviour {
    float start = 0;
    float duration = 0;
};

struct ActivationClip : TimedClip {
    void OnStart() override { object->SetActive(true); }
    void OnStop() override {
        // The object may be gone by the time the clip stops, hence the test.
        if (object) object->SetActive(false);
    }

    Ref<Object> object;
    FIELDS(start, duration, object)
};

struct CameraClip : TimedClip {
    // The old priority is kept in this play's copy of the clip, to be put back when it stops.
    void OnStart() override { priorityBefore = std::exchange(camera->priority, kShotPriority); }
    void OnStop() override {
        if (camera) camera->priority = priorityBefore;
    }

    Ref<VirtualCamera> camera;
    int priorityBefore = 0;
    FIELDS(start, duration, camera)
};

struct MoveClip : TimedClip {
    void OnFrame(float progress) override { target->SetLocalPosition(Lerp(from, to, Evaluate(ease, progress))); }

    Ref<Transform> target;
    Vec3 from;
    Vec3 to;
    Ease ease = Ease::InOutSine;
    FIELDS(start, duration, target, from, to, ease)
};

struct CallClip : TimedClip {
    void OnStart() override { call.Invoke(); }

    Bindings call;
    // Duration is not among the fields and stays 0, so the clip starts and stops in the same
    // update.
    FIELDS(start, call)
};

using ActivationTrack = SimpleTrack<ActivationClip>;
using CameraTrack = SimpleTrack<CameraClip>;
using MoveTrack = SimpleTrack<MoveClip>;
using CallTrack = SimpleTrack<CallClip>;

REGISTER_TYPE(ActivationTrack, TimelineTrack)
REGISTER_TYPE(CameraTrack, TimelineTrack)
REGISTER_TYPE(MoveTrack, TimelineTrack)
REGISTER_TYPE(CallTrack, TimelineTrack)

}  // namespace
}  // namespace engine
