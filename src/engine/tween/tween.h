#pragma once

#include <functional>
#include <memory>
#include <type_traits>

#include "engine/math/color.h"
#include "engine/math/quat.h"
#include "engine/routine/routine.h"
#include "engine/scene/fwd.h"
#include "engine/tween/ease.h"

namespace engine {

struct TweenState;

enum class LoopKind { Restart, Yoyo };

/// A handle to a change over time, made by the functions of `engine::tween`:
///
///     tween::Scale(mark, 1, 0.15f).SetEase(Ease::OutBack).OnComplete(Owned(this, &Door::OnShown));
///
/// A tween belongs to its target and ends silently when that is destroyed; deactivating the target does not stop it.
/// It reads its start value when its delay is over. Every operation on a handle whose tween has ended does nothing.
class Tween {
public:
    static constexpr int kForever = -1;

    Tween() = default;
    explicit Tween(Ref<TweenState> state) : state_(state) {}

    /// The default is `OutQuad`.
    Tween SetEase(Ease ease) const;
    Tween SetDelay(float seconds) const;
    /// `count` passes in all, or `kForever`. Each way of a yo-yo is one pass.
    Tween SetLoops(int count, LoopKind kind = LoopKind::Restart) const;
    /// Runs on real time, so also while the game is paused.
    Tween SetUnscaled(bool unscaled = true) const;
    /// Each replaces the callback set before. Wrap one in `Owned` when the target may outlive what it captures.
    Tween OnUpdate(std::function<void()> callback) const;
    Tween OnComplete(std::function<void()> callback) const;

    bool IsActive() const;
    /// Ends it where it is, without `OnComplete`.
    void Kill() const;
    /// Jumps to the end and calls `OnComplete` before returning. An endless tween goes on.
    void Complete() const;

    /// Waits until the tween has ended, in whatever way.
    auto operator co_await() const {
        return WaitUntil([self = *this] { return !self.IsActive(); });
    }

private:
    Ref<TweenState> state_;
};

/// What a tween does. It is only called while the tween's target exists.
class TweenEffect {
public:
    virtual ~TweenEffect() = default;
    /// Once, before the first `Apply`.
    virtual void Begin() {}
    /// From 0 to 1, eased, and so possibly a little beyond.
    virtual void Apply(float progress) = 0;
    /// When it is killed after it has begun.
    virtual void Abandon() {}
};

namespace tween {

/// Throws for an empty target.
Tween Start(Ref<Entity> target, float seconds, std::unique_ptr<TweenEffect> effect);

/// Takes a float, vector, colour or rotation from what `get()` returns to `to`, through `set(value)`. Both may capture
/// a plain pointer to the target.
template <class Get, class Set, class T = std::invoke_result_t<Get>>
Tween To(Ref<Entity> target, Get get, Set set, std::type_identity_t<T> to, float seconds) {
    struct Effect final : TweenEffect {
        Effect(Get get, Set set, T to) : get(std::move(get)), set(std::move(set)), to(to) {}

        void Begin() override { from = get(); }
        void Apply(float progress) override {
            if constexpr (std::is_same_v<T, Quat>) {
                set(progress == 1 ? to : Slerp(from, to, progress));
            } else {
                set(progress == 1 ? to : Lerp(from, to, progress));
            }
        }

        Get get;
        Set set;
        T from{};
        T to;
    };
    return Start(target, seconds, std::make_unique<Effect>(std::move(get), std::move(set), to));
}

/// Hands `set` the numbers from `from` to `to`.
Tween Number(Ref<Entity> owner, float from, float to, float seconds, std::function<void(float)> set);
/// Only calls back, after that much scaled time.
Tween After(Ref<Entity> owner, float seconds, std::function<void()> callback);

Tween Move(Ref<Transform> target, Vec3 position, float seconds);
Tween LocalMove(Ref<Transform> target, Vec3 localPosition, float seconds);
/// Adds a world offset bit by bit, so that it blends with whatever else moves the target.
Tween MoveBy(Ref<Transform> target, Vec3 offset, float seconds);
/// Travels to a world position in `jumps` arcs that rise `height` above the straight line.
Tween Jump(Ref<Transform> target, Vec3 position, float height, int jumps, float seconds);

/// Both take the shorter way round.
Tween Rotate(Ref<Transform> target, Quat rotation, float seconds);
Tween LocalRotate(Ref<Transform> target, Quat localRotation, float seconds);
inline Tween Rotate(Ref<Transform> target, Vec3 degrees, float seconds) {
    return Rotate(target, Quat::Euler(degrees), seconds);
}
inline Tween LocalRotate(Ref<Transform> target, Vec3 degrees, float seconds) {
    return LocalRotate(target, Quat::Euler(degrees), seconds);
}

Tween Scale(Ref<Transform> target, Vec3 scale, float seconds);
inline Tween Scale(Ref<Transform> target, float scale, float seconds) {
    return Scale(target, Vec3::One() * scale, seconds);
}
Tween ScaleX(Ref<Transform> target, float x, float seconds);
Tween ScaleY(Ref<Transform> target, float y, float seconds);

/// Knocks a local value away by `punch` and lets it swing back, `vibrato` swings a second. `elasticity` is how far it
/// swings to the other side, from 0 to 1. Punches and shakes leave no trace, even when they overlap or are killed.
Tween PunchPosition(Ref<Transform> target, Vec3 punch, float seconds, int vibrato = 10, float elasticity = 1);
Tween PunchRotation(Ref<Transform> target, Vec3 degrees, float seconds, int vibrato = 10, float elasticity = 1);
Tween PunchScale(Ref<Transform> target, Vec3 punch, float seconds, int vibrato = 10, float elasticity = 1);
/// Throws the local position to and fro, `vibrato` times a second, each throw up to `randomness` degrees off the line
/// of the last. `snapping` keeps to whole units.
Tween ShakePosition(Ref<Transform> target, float seconds, float strength = 1, int vibrato = 10, float randomness = 90,
                    bool snapping = false, bool fadeOut = true);

/// These act on every tween of a target. An object stands for all of its components.
void Kill(Ref<Entity> target);
void Complete(Ref<Entity> target);
bool IsTweening(Ref<Entity> target);
/// Completes every tween there is, but for the endless ones.
void CompleteAll();

}  // namespace tween
}  // namespace engine
