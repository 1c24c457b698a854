/*
 * Plays a rig's states as a stack of layers, the newest on top, and blends them into a pose for
 * each bone on request. A step first tries the rig's transitions, then advances the clips, then
 * runs root motion, events and behaviours for the last state entered. Entering a state pushes a
 * layer, and layers hidden beneath one that has fully faded in are dropped. Callbacks may enter
 * another state or disable the animator, so code that goes on after them compares `entries_` with
 * the count it saw before.
 */
#include "engine/animation/animator.h"

#include <algorithm>

#include "engine/animation/rig.h"
#include "engine/model/model.h"
#include "engine/model/model_renderer.h"
#include "engine/scene/object.h"
#include "engine/scene/roster.h"

namespace engine {

/// Steps every enabled animator once a frame.
class AnimationSystem {
public:
    AnimationSystem() {
        App().AddSystem(Phase::Animation, [] {
            Roster<Animator>::Get().ForEach([](Animator& animator) { animator.Step(Time::Delta()); });
        });
    }

    /// A different start for each animator's overlays, so that a pack does not breathe and blink as one.
    double NextOverlayTime() { return overlayTime_ += 1.37; }

private:
    double overlayTime_ = 0;
};

namespace {

/// From a finished clip into the state that follows it.
constexpr float kFollowOnFade = 0.15f;

Quat TurnOf(Vec3 degrees) {
    return degrees == Vec3::Zero() ? Quat{} : Quat::Euler(degrees);
}

float ClipTime(const Rig::State& state, float time) {
    return state.loop ? Repeat(time, state.clip.Length()) : time;
}

/// The root motion between the start of a state and `time`, over every loop so far.
Clip::Sample Travelled(const Rig::State& state, float time) {
    const Clip& clip = state.clip;
    // Finished loops count in full and the current one in part: 5 seconds into a 2-second loop is
    // two laps plus the travel at 1 second.
    const float laps = state.loop ? std::floor(time / clip.Length()) : 0;
    const Clip::Sample lap = clip.SampleTrack(TrackNames::kTravel, clip.At(clip.Length()));
    const Clip::Sample part = clip.SampleTrack(TrackNames::kTravel, clip.At(ClipTime(state, time)));
    return {lap.move * laps + part.move, lap.turn * laps + part.turn};
}

/// Whether the state is at `mark` of its clip at some time in [from, to).
bool Passes(const Rig::State& state, float mark, float from, float to) {
    // Moves the mark to its first occurrence at or after `from`. With a 2-second loop, a mark at
    // 0.5 and a step from 4.4 to 4.6, ceil(1.95) = 2 laps put it at 4.5, which is passed. As the
    // range is half open, a mark on the border of two steps belongs to the later one alone.
    if (state.loop) mark += std::ceil((from - mark) / state.clip.Length()) * state.clip.Length();
    return from <= mark && mark < to;
}

}  // namespace

REGISTER_TYPE(Animator, Component, Play, SetTrigger)
REGISTER_TYPE(StateBehaviour, Reflected)

void Animator::Validate() {
    if (!rig) throw Error("an Animator needs a rig");
    for (const auto& entry : behaviours) {
        if (HasState(entry.first)) continue;
        throw Error("there is no state '" + entry.first + "' for behaviours; " +
                    Suggest(entry.first, rig->StateNames()));
    }
}

void Animator::OnEnable() {
    overlayTime_ = App().Service<AnimationSystem>().NextOverlayTime();
    overlayMoments_.resize(rig->overlays.size());
    renderer_ = GetComponentInChildren<ModelRenderer>(/*includeInactive=*/true);
    if (renderer_ && renderer_->model) {
        trackOfBone_.clear();
        // Looked up once here, since `PoseOf` is given a bone's index. A bone that the rig's clips
        // never name gets -1 and stays at rest.
        for (const Bone& bone : renderer_->model->GetSkeleton().bones)
            trackOfBone_.push_back(rig->tracks.Find(bone.name));
        renderer_->SetPoser(this);
    }
    // Comes before `Enter`, whose callbacks may disable the animator again: `OnDisable` can only
    // take it off a roster that it is already on.
    Roster<Animator>::Get().Add(this);
    Enter(rig->entry, 0);
}

void Animator::OnDisable() {
    Roster<Animator>::Get().Remove(this);
    if (renderer_) renderer_->SetPoser(nullptr);
    playing_.clear();
    triggers_.clear();
    // Stops a step or an `Enter` that is still waiting for a callback to return from going on with
    // a state that is gone.
    ++entries_;
}

void Animator::CrossFade(std::string_view state, float seconds) {
    const int index = rig->FindState(state);
    if (index < 0) {
        App().ReportError("there is no state '" + std::string(state) + "'; " + Suggest(state, rig->StateNames()), this);
    } else if (!playing_.empty()) {
        Enter(index, seconds);
    }
}

void Animator::CrossFadeNormalized(std::string_view state, float share) {
    const int index = rig->FindState(state);
    CrossFade(state, index < 0 ? 0 : share * rig->states[index].clip.Length());
}

bool Animator::HasState(std::string_view state) const {
    return rig->FindState(state) >= 0;
}

StateInfo Animator::CurrentState() const {
    if (playing_.empty()) return {};
    const Rig::State& state = rig->states[playing_.back().state];
    return {state.name, state.clip.Length(), playing_.back().time / state.clip.Length()};
}

void Animator::SetTrigger(const std::string& name) {
    if (playing_.empty()) return;
    triggers_.push_back(name);
    transitionsDue_ = true;
}

void Animator::SetFloat(std::string_view name, float value) {
    auto found = parameters_.find(name);
    if (found == parameters_.end()) found = parameters_.emplace(name, 0).first;
    // Only a changed value makes transitions due, so setting the same one every frame causes no
    // search.
    if (std::exchange(found->second, value) != value) transitionsDue_ = true;
}

void Animator::SetFloat(std::string_view name, float value, float dampTime, float deltaTime) {
    constexpr float kCloseEnough = 1e-3f;
    // e^-3 leaves about 5% of the gap after `dampTime`. From 0 toward 1, with a `dampTime` of 0.3
    // and a `deltaTime` of 0.1, the gap goes from -1 to -0.37 and the value to 0.63. The snap
    // below lets the value settle; until then each change makes transitions due again.
    const float gap = dampTime > 0 ? (GetFloat(name) - value) * std::exp(-3 * deltaTime / dampTime) : 0;
    SetFloat(name, std::abs(gap) < kCloseEnough ? value : value + gap);
}

float Animator::GetFloat(std::string_view name) const {
    const auto found = parameters_.find(name);
    return found == parameters_.end() ? 0 : found->second;
}

Vec3 Animator::RootPosition() const {
    return GetTransform()->TransformPoint(travel_.move);
}
Quat Animator::RootRotation() const {
    return GetTransform()->Rotation() * TurnOf(travel_.turn);
}

void Animator::Step(float deltaTime) {
    const float seconds = deltaTime * speed;
    // A frozen animator leaves before the flag is cleared, so its triggers wait until it moves
    // again.
    if (seconds <= 0) return;
    if (std::exchange(transitionsDue_, false)) TakeTransition();
    if (playing_.empty()) return;

    const float before = playing_.back().time;
    AdvanceClips(seconds);
    RunCurrentState(before);
}

// Takes the first open transition in the rig's order, at most one a step. The triggers are taken
// out beforehand, so unused ones lapse, while those that callbacks set during `Enter` are kept for
// the next step.
void Animator::TakeTransition() {
    const int current = playing_.back().state;
    const std::vector<std::string> triggers = std::exchange(triggers_, {});
    const auto isOpen = [&](const Rig::Transition& transition) {
        const auto& [from, to, trigger, when, fade] = transition;
        if (!from.empty() && std::count(from.begin(), from.end(), current) == 0) return false;
        // Only a trigger can restart the current state: a condition would do so at every step.
        if (trigger.empty() ? to == current : std::count(triggers.begin(), triggers.end(), trigger) == 0) return false;
        return std::all_of(when.begin(), when.end(),
                           [&](const auto& test) { return test.Holds(GetFloat(test.parameter)); });
    };
    const auto open = std::find_if(rig->transitions.begin(), rig->transitions.end(), isOpen);
    if (open != rig->transitions.end()) Enter(open->to, open->fade);
}

void Animator::Enter(int state, float fade) {
    const StateInfo left = CurrentState();
    playing_.push_back({.state = state, .fade = fade});
    // A condition that already holds may lead out of the new state, and no parameter need change
    // to show it.
    transitionsDue_ = true;
    const int entry = ++entries_;
    AdvanceClips(0);
    Tell(&StateBehaviour::OnStateExit, left);
    if (entry == entries_) Tell(&StateBehaviour::OnStateEnter, CurrentState());
}

void Animator::AdvanceClips(float seconds) {
    auto lastFull = playing_.begin();
    for (auto layer = playing_.begin(); layer != playing_.end(); ++layer) {
        const Rig::State& state = rig->states[layer->state];
        layer->time += seconds;
        layer->moment = state.clip.At(ClipTime(state, layer->time));
        // The bottom layer is always at full weight, so each pass works the value out afresh.
        // Halfway through the fade from an ordinary state into a still one it is 0.5.
        overlayWeight_ = Lerp(overlayWeight_, state.still ? 0 : 1, layer->Weight());
        if (layer->Weight() == 1) lastFull = layer;
    }
    playing_.erase(playing_.begin(), lastFull);

    overlayTime_ += seconds;
    for (std::size_t i = 0; i < overlayMoments_.size(); ++i) {
        const Clip& overlay = rig->overlays[i];
        overlayMoments_[i] = overlay.At(static_cast<float>(std::fmod(overlayTime_, overlay.Length())));
    }
    if (renderer_) renderer_->PoseChanged();
}

void Animator::RunCurrentState(float from) {
    const int entry = entries_;
    const Rig::State& state = rig->states[playing_.back().state];
    const float to = playing_.back().time;
    if (state.clip.Moves(TrackNames::kTravel)) Travel(from, to);
    for (const Rig::ClipEvent& event : state.events) {
        if (entry == entries_ && Passes(state, event.t, from, to)) onEvent.Raise(event.name);
    }
    if (entry == entries_) Tell(&StateBehaviour::OnStateUpdate, CurrentState());
    if (entry == entries_ && state.next >= 0 && to >= state.clip.Length()) Enter(state.next, kFollowOnFade);
}

void Animator::Travel(float from, float to) {
    const Rig::State& state = rig->states[playing_.back().state];
    const Clip::Sample start = Travelled(state, from);
    const Clip::Sample end = Travelled(state, to);
    // A difference of totals survives the wrap. At a steady 2 units a second in a 1-second loop, a
    // step from 0.9 to 1.1 gives 2.2 - 1.8 = 0.4, where wrapped times would give a jump back.
    travel_ = {end.move - start.move, end.turn - start.turn};
    onMove.Raise();
    // Outside `onMove`, `RootPosition` and `RootRotation` thus give the object as it stands.
    travel_ = {};
}

void Animator::Tell(void (StateBehaviour::*callback)(Animator&, const StateInfo&), const StateInfo& info) {
    for (const auto& [state, list] : behaviours) {
        if (state != info.name) continue;
        for (const auto& behaviour : list) Guarded(this, [&] { (behaviour.Get()->*callback)(*this, info); });
    }
}

BonePose Animator::PoseOf(int bone) const {
    const int track = trackOfBone_[bone];
    if (track < 0) return {};

    BonePose pose;
    // From the bottom up: the first layer replaces the rest pose, and each later one covers what
    // lies below it by its weight.
    for (const Playing& layer : playing_) {
        const Clip::Sample sample = rig->states[layer.state].clip.SampleTrack(track, layer.moment);
        const float weight = layer.Weight();
        pose.move = Lerp(pose.move, sample.move, weight);
        pose.turn = weight == 1 ? TurnOf(sample.turn) : Slerp(pose.turn, TurnOf(sample.turn), weight);
        pose.scale = Lerp(pose.scale, sample.scale, weight);
    }
    for (std::size_t i = 0; i < overlayMoments_.size(); ++i) {
        if (!rig->overlays[i].Moves(track)) continue;
        const Clip::Sample sample = rig->overlays[i].SampleTrack(track, overlayMoments_[i]);
        pose.move += sample.move * overlayWeight_;
        pose.turn = pose.turn * TurnOf(sample.turn * overlayWeight_);
        // Scales multiply, so an overlay's 1.2 at half weight is a factor of 1.1.
        pose.scale = Scale(pose.scale, Lerp(Vec3::One(), sample.scale, overlayWeight_));
    }
    return pose;
}

}  // namespace engine
