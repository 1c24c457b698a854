/*
 * Runs the clips of a timeline against a clock that OnUpdate moves forward. Play collects fresh
 * clips from each track into a Performance, where a clip goes from Waiting to Running to Over, at
 * most once per play. A clip's callback may call Play or Stop, so the stage changes before OnStart
 * and OnStop run, and OnUpdate holds its own reference to the play.
 */
#include "engine/timeline/timeline.h"

#include <algorithm>

#include "engine/scene/time.h"

namespace engine {

/// One play. It is shared so that a clip may stop or restart the player that is calling it.
struct TimelinePlayer::Performance {
    enum class Stage { Waiting, Running, Over };

    void Advance(float seconds) {
        time += seconds;
        for (std::size_t i = 0; i < clips.size(); ++i) Show(i);
    }

    void Show(std::size_t index) {
        const ScheduledClip& clip = clips[index];
        Stage& stage = stages[index];
        if (stage == Stage::Waiting && time >= clip.start) {
            stage = Stage::Running;
            Guarded(player, [&] { clip.behaviour->OnStart(); });
        }
        if (stage != Stage::Running) return;
        const bool over = time >= clip.start + clip.duration;
        // A clip with no duration is over at once, so it gets 1 and the division by zero never
        // happens.
        Guarded(player, [&] { clip.behaviour->OnFrame(over ? 1 : (time - clip.start) / clip.duration); });
        if (over) End(index);
    }

    void End(std::size_t index) {
        // A clip still Waiting becomes Over without OnStop, and a second End does nothing.
        if (std::exchange(stages[index], Stage::Over) == Stage::Running) {
            Guarded(player, [&] { clips[index].behaviour->OnStop(); });
        }
    }

    bool IsOver() const { return std::ranges::count(stages, Stage::Over) == std::ssize(stages); }

    /// By their start, so that a clip ends before the one that follows it begins.
    std::vector<ScheduledClip> clips;
    std::vector<Stage> stages;
    float time = 0;
    const Entity* player = nullptr;
};

void TimelinePlayer::Play() {
    Stop();
    const Ref<Timeline> played = timeline ? timeline : GetComponent<Timeline>();
    auto play = std::make_shared<Performance>();
    play->player = this;
    for (const auto& track : played->tracks) track->Schedule(play->clips);
    std::stable_sort(play->clips.begin(), play->clips.end(),
                     [](const ScheduledClip& a, const ScheduledClip& b) { return a.start < b.start; });
    play->stages.resize(play->clips.size());
    play_ = std::move(play);
}

void TimelinePlayer::Stop() {
    // play_ is emptied first, so an OnStop that calls Stop again finds nothing to do.
    const auto play = std::exchange(play_, nullptr);
    for (std::size_t i = 0; play && i < play->clips.size(); ++i) play->End(i);
}

void TimelinePlayer::OnUpdate() {
    const auto play = play_;
    if (!play) return;
    play->Advance(realTimeSpeed > 0 ? Time::UnscaledDelta() * realTimeSpeed : Time::Delta());
    // If a clip restarted the player, play_ is already another play and must stay.
    if (play == play_ && play->IsOver()) play_ = nullptr;
}

REGISTER_TYPE(TimelineTrack, Reflected)
REGISTER_TYPE(Timeline, Component)
REGISTER_TYPE(TimelinePlayer, Component, Play, Stop)

}  // namespace engine
