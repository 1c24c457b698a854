/*
 * Advances tweens from one list. Start appends a state, and a system in the Tweens phase moves the
 * active states on by the frame's scaled or unscaled time. A state turns its elapsed time into a
 * share of the current pass, eases it and hands it to its effect. Handles refer to the state and
 * check that it is still active before they touch it. Ending a tween only sets a flag; Step erases
 * ended states after its own pass, so callbacks can end tweens while the list is being walked.
 */
#include "engine/tween/tween.h"

#include <algorithm>

#include "engine/scene/application.h"
#include "engine/scene/object.h"

namespace engine {

struct TweenState final : Entity {
    bool IsActive() const { return !ended && target; }

    void Advance(float seconds) {
        elapsed += seconds;
        if (elapsed < delay) return;
        const float time = elapsed - delay;
        // Tested before the division below, so a finite tween of zero duration completes here and
        // never divides by zero. With a delay of 1, a duration of 2 and 3 loops, the end comes at
        // 7 seconds elapsed.
        if (loops != Tween::kForever && time + kTolerance >= duration * static_cast<float>(loops)) return Complete();
        Show(loops == 1 ? time / duration : LoopedShare(time));
    }

    void Complete() {
        // Set before anything is called, so a callback already sees the tween as inactive, and its
        // handle can't end it a second time.
        ended = true;
        // An even number of yo-yo passes finishes where it began: 2 loops end on share 0, 3 loops
        // on share 1.
        Show(loopKind == LoopKind::Yoyo && loops % 2 == 0 ? 0 : 1);
        if (onComplete) std::exchange(onComplete, nullptr)();
    }

    void Kill() {
        ended = true;
        // A tween killed during its delay has not begun, so its effect has nothing to abandon.
        if (begun) effect->Abandon();
    }

    /// So that rounding does not make a tween a frame longer than a wait of the same length.
    static constexpr float kTolerance = 1e-5f;

    // Once this no longer refers to a living entity the tween is inactive and gets dropped, with
    // neither Abandon nor onComplete.
    Ref<Entity> target;
    std::unique_ptr<TweenEffect> effect;
    // Counts from the start and includes the delay.
    float elapsed = 0;
    float delay = 0;
    float duration = 0;
    int loops = 1;
    LoopKind loopKind = LoopKind::Restart;
    Ease ease = Ease::OutQuad;
    bool unscaled = false;
    bool begun = false;
    bool ended = false;
    std::function<void()> onUpdate;
    std::function<void()> onComplete;

private:
    float LoopedShare(float time) const {
        if (duration <= 0) return 1;
        const float passes = time / duration;
        // At 1.25 passes Restart gives 0.25, while Yoyo is on its way back and gives 1 - |1.25 -
        // 1| = 0.75.
        return loopKind == LoopKind::Yoyo ? 1 - std::abs(Repeat(passes, 2) - 1) : Repeat(passes, 1);
    }

    void Show(float share) {
        // Begin waits for the first value shown, so a tween completed during its delay still reads
        // its start value first.
        if (!std::exchange(begun, true)) effect->Begin();
        effect->Apply(Evaluate(ease, share));
        if (onUpdate) onUpdate();
    }
};

namespace {

/// Ended tweens stay in the list until the next step, so callbacks may start, kill and complete any of them.
class TweenSystem {
public:
    TweenSystem() {
        App().AddSystem(Phase::Tweens, [this] { Step(); });
    }

    static TweenSystem& Get() { return App().Service<TweenSystem>(); }

    // Each state has its own allocation, so references and handles to it survive the growth of the
    // vector.
    TweenState& Add() { return *tweens_.emplace_back(std::make_unique<TweenState>()); }

    /// Tweens that `visit` starts are left for the next pass.
    template <class Visit>
    void ForEachActive(Visit visit) {
        // Goes by index up to a count taken beforehand, because a visit may append and so
        // reallocate the vector.
        for (std::size_t i = 0, count = tweens_.size(); i < count; ++i) {
            TweenState& tween = *tweens_[i];
            if (tween.IsActive()) visit(tween);
        }
    }

private:
    void Step() {
        const float scaled = Time::Delta();
        const float unscaled = Time::UnscaledDelta();
        std::size_t stepped = 0;
        ForEachActive([&](TweenState& tween) {
            ++stepped;
            try {
                tween.Advance(tween.unscaled ? unscaled : scaled);
            } catch (...) {
                // Ends the tween, so that one that throws does not throw again on every frame.
                tween.ended = true;
                ReportCurrentException(tween.target.Get());
            }
        });
        // Tweens that end during this pass were still counted. If one of 5 ends now, 5 equals 5
        // and nothing is erased; the next step counts 4 and removes it.
        if (stepped != tweens_.size()) std::erase_if(tweens_, [](const auto& tween) { return !tween->IsActive(); });
    }

    std::vector<std::unique_ptr<TweenState>> tweens_;
};

template <class Visit>
void ForEachOf(Ref<Entity> target, Visit visit) {
    const Ref<Object> object = target.As<Object>();
    TweenSystem::Get().ForEachActive([&](TweenState& tween) {
        // Stays null unless the target is an object, so a component as target matches only its own
        // tweens.
        const Ref<Component> component = object ? tween.target.As<Component>() : nullptr;
        if (tween.target == target || (component && component->GetObject() == object)) visit(Tween(&tween));
    });
}

}  // namespace

Tween Tween::SetEase(Ease ease) const {
    if (IsActive()) state_->ease = ease;
    return *this;
}

Tween Tween::SetDelay(float seconds) const {
    if (IsActive()) state_->delay = seconds;
    return *this;
}

Tween Tween::SetLoops(int count, LoopKind kind) const {
    if (!IsActive()) return *this;
    // Keeps loops at either kForever or at least 1: -3 becomes endless and 0 becomes 1.
    state_->loops = count < 0 ? kForever : std::max(count, 1);
    state_->loopKind = kind;
    return *this;
}

Tween Tween::SetUnscaled(bool unscaled) const {
    if (IsActive()) state_->unscaled = unscaled;
    return *this;
}

Tween Tween::OnUpdate(std::function<void()> callback) const {
    if (IsActive()) state_->onUpdate = std::move(callback);
    return *this;
}

Tween Tween::OnComplete(std::function<void()> callback) const {
    if (IsActive()) state_->onComplete = std::move(callback);
    return *this;
}

bool Tween::IsActive() const {
    return state_ && state_->IsActive();
}

void Tween::Kill() const {
    if (IsActive()) state_->Kill();
}

void Tween::Complete() const {
    if (IsActive() && state_->loops != kForever) Guarded(state_->target.Get(), [this] { state_->Complete(); });
}

namespace tween {

Tween Start(Ref<Entity> target, float seconds, std::unique_ptr<TweenEffect> effect) {
    if (!target) throw Error("a tween needs a target that exists");
    TweenState& state = TweenSystem::Get().Add();
    state.target = target;
    state.duration = seconds;
    state.effect = std::move(effect);
    // Nothing has been applied yet, so setters chained to the result take effect before the first
    // step.
    return Tween(&state);
}

Tween Number(Ref<Entity> owner, float from, float to, float seconds, std::function<void(float)> set) {
    const auto get = [from] { return from; };
    return To(owner, get, std::move(set), to, seconds);
}

Tween After(Ref<Entity> owner, float seconds, std::function<void()> callback) {
    // The wait is the duration of a tween that sets nothing. With 0 seconds the callback still
    // comes in a later step, not inside this call.
    return Number(owner, 0, 1, seconds, [](float) {}).OnComplete(std::move(callback));
}

void Kill(Ref<Entity> target) {
    ForEachOf(target, [](Tween tween) { tween.Kill(); });
}

void Complete(Ref<Entity> target) {
    ForEachOf(target, [](Tween tween) { tween.Complete(); });
}

bool IsTweening(Ref<Entity> target) {
    bool found = false;
    ForEachOf(target, [&](Tween) { found = true; });
    return found;
}

void CompleteAll() {
    TweenSystem::Get().ForEachActive([](TweenState& tween) { Tween(&tween).Complete(); });
}

}  // namespace tween
}  // namespace engine
