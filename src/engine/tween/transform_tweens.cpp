/*
 * Builds tweens that change a transform's position, rotation or scale. Plain changes go through
 * Change or ScaleAxis, which hand To a getter and a setter. Jumps, punches and shakes have an
 * effect object, JumpEffect or Wobble, which is handed to Start and works from a progress value.
 * Change and JumpEffect set absolute values, so two of them on one property overwrite each other;
 * MoveBy and Wobble add differences to the present value and can share it.
 */
#include <algorithm>

#include "engine/scene/application.h"
#include "engine/scene/object.h"
#include "engine/tween/tween.h"

namespace engine::tween {
namespace {

template <auto Getter, auto Setter, class T>
Tween Change(Ref<Transform> target, T to, float seconds) {
    Transform* transform = target.Get();
    const auto get = [transform] { return (transform->*Getter)(); };
    const auto set = [transform](T value) { (transform->*Setter)(value); };
    return To(target, get, set, to, seconds);
}

Tween ScaleAxis(Ref<Transform> target, float Vec3::*axis, float to, float seconds) {
    const auto get = [target, axis] { return target->LocalScale().*axis; };
    const auto set = [target, axis](float value) {
        // The whole scale is read afresh at each step and one axis replaced, so ScaleX and ScaleY
        // can run at the same time.
        Vec3 scale = target->LocalScale();
        scale.*axis = value;
        target->SetLocalScale(scale);
    };
    return To(target, get, set, to, seconds);
}

class JumpEffect final : public TweenEffect {
public:
    JumpEffect(Ref<Transform> target, Vec3 to, float height, int jumps)
        : target_(target), to_(to), height_(height), jumps_(static_cast<float>(jumps)) {}

    // The start is read here and not in the constructor, so the jump leaves from where the target
    // is by then.
    void Begin() override { from_ = target_->Position(); }
    void Apply(float progress) override {
        // Each jump is one pass of arc from 0 to 1. With two jumps, progress 0.25 gives arc 0.5
        // and so 4 * height * 0.25, the full height. Clamping keeps an ease that overshoots from
        // starting another arc.
        const float arc = Repeat(Clamp01(progress) * jumps_, 1);
        target_->SetPosition(Lerp(from_, to_, progress) + Vec3::Up() * (4 * height_ * arc * (1 - arc)));
    }

private:
    Ref<Transform> target_;
    Vec3 from_;
    Vec3 to_;
    float height_;
    float jumps_;
};

/// Visits offsets at even intervals, starting and ending at none. It only ever adds the difference from the offset
/// before, which is what lets several overlap.
class Wobble final : public TweenEffect {
public:
    using Getter = Vec3 (Transform::*)() const;
    using Setter = void (Transform::*)(Vec3);

    Wobble(Ref<Transform> target, Getter get, Setter set, std::vector<Vec3> offsets, bool snapping)
        : target_(target), get_(get), set_(set), offsets_(std::move(offsets)), snapping_(snapping) {
        // The zeros at both ends leave the target without an offset when the wobble is done, and
        // guarantee the two entries that Apply needs.
        offsets_.insert(offsets_.begin(), Vec3{});
        offsets_.push_back({});
    }

    void Apply(float progress) override {
        const float place = Clamp01(progress) * static_cast<float>(offsets_.size() - 1);
        // At progress 1 the index must stop one short of the last: with 4 offsets, place 3 gives
        // index 2 and a fraction of 1, which is offset 3.
        const std::size_t index = std::min(static_cast<std::size_t>(place), offsets_.size() - 2);
        Vec3 offset = Lerp(offsets_[index], offsets_[index + 1], SmoothStep(place - static_cast<float>(index)));
        if (snapping_) offset = {std::round(offset.x), std::round(offset.y), std::round(offset.z)};
        Shift(offset);
    }
    void Abandon() override { Shift({}); }

private:
    // applied_ holds what this wobble has added so far: going from offset 3 to 5 adds 2, whatever
    // else moved the target in between.
    void Shift(Vec3 offset) {
        Transform& target = *target_;
        (target.*set_)((target.*get_)() + offset - std::exchange(applied_, offset));
    }

    Ref<Transform> target_;
    Getter get_;
    Setter set_;
    std::vector<Vec3> offsets_;
    Vec3 applied_;
    bool snapping_;
};

// Half a second at vibrato 10 gives 5 swings; very short times still give 2.
int SwingCount(float seconds, int vibrato) {
    return std::max(2, RoundToInt(seconds * static_cast<float>(vibrato)));
}

Tween Punch(Ref<Transform> target, Wobble::Getter get, Wobble::Setter set, Vec3 punch, float seconds, int vibrato,
            float elasticity) {
    const int count = SwingCount(seconds, vibrato);
    std::vector<Vec3> offsets;
    for (int swing = 0; swing < count; ++swing) {
        // Strength falls in even steps: 4 swings give 1, 0.75, 0.5 and 0.25, with every second one
        // reversed and scaled by elasticity. At elasticity 0 the reversed ones are zero, so the
        // target returns to its start without swinging past it.
        const float strength = 1 - static_cast<float>(swing) / static_cast<float>(count);
        offsets.push_back(punch * (swing % 2 == 0 ? strength : -strength * Clamp01(elasticity)));
    }
    return Start(target, seconds, std::make_unique<Wobble>(target, get, set, std::move(offsets), false));
}

/// Shakes are only seen, so they leave the rules' random source alone.
struct ShakeRandom : Random {};

}  // namespace

Tween Move(Ref<Transform> target, Vec3 position, float seconds) {
    return Change<&Transform::Position, &Transform::SetPosition>(target, position, seconds);
}

Tween LocalMove(Ref<Transform> target, Vec3 localPosition, float seconds) {
    return Change<&Transform::LocalPosition, &Transform::SetLocalPosition>(target, localPosition, seconds);
}

Tween MoveBy(Ref<Transform> target, Vec3 offset, float seconds) {
    // done remembers the progress already applied, so going from 0.2 to 0.5 moves by 0.3 of the
    // offset and keeps what other moves added.
    return Number(target, 0, 1, seconds, [target, offset, done = 0.0f](float progress) mutable {
        target->SetPosition(target->Position() + offset * (progress - std::exchange(done, progress)));
    });
}

Tween Jump(Ref<Transform> target, Vec3 position, float height, int jumps, float seconds) {
    return Start(target, seconds, std::make_unique<JumpEffect>(target, position, height, jumps));
}

Tween Rotate(Ref<Transform> target, Quat rotation, float seconds) {
    return Change<&Transform::Rotation, &Transform::SetRotation>(target, rotation, seconds);
}

Tween LocalRotate(Ref<Transform> target, Quat localRotation, float seconds) {
    return Change<&Transform::LocalRotation, &Transform::SetLocalRotation>(target, localRotation, seconds);
}

Tween Scale(Ref<Transform> target, Vec3 scale, float seconds) {
    // Naming the setter's type picks one signature, which an auto template parameter cannot do for
    // an overloaded function.
    return Change<&Transform::LocalScale, Wobble::Setter{&Transform::SetLocalScale}>(target, scale, seconds);
}

Tween ScaleX(Ref<Transform> target, float x, float seconds) {
    return ScaleAxis(target, &Vec3::x, x, seconds);
}

Tween ScaleY(Ref<Transform> target, float y, float seconds) {
    return ScaleAxis(target, &Vec3::y, y, seconds);
}

Tween PunchPosition(Ref<Transform> target, Vec3 punch, float seconds, int vibrato, float elasticity) {
    return Punch(target, &Transform::LocalPosition, &Transform::SetLocalPosition, punch, seconds, vibrato, elasticity);
}

Tween PunchRotation(Ref<Transform> target, Vec3 degrees, float seconds, int vibrato, float elasticity) {
    return Punch(target, &Transform::LocalEulerAngles, &Transform::SetLocalEulerAngles, degrees, seconds, vibrato,
                 elasticity);
}

Tween PunchScale(Ref<Transform> target, Vec3 punch, float seconds, int vibrato, float elasticity) {
    return Punch(target, &Transform::LocalScale, &Transform::SetLocalScale, punch, seconds, vibrato, elasticity);
}

Tween ShakePosition(Ref<Transform> target, float seconds, float strength, int vibrato, float randomness, bool snapping,
                    bool fadeOut) {
    Random& random = App().Service<ShakeRandom>();
    const int count = SwingCount(seconds, vibrato);
    std::vector<Vec3> offsets;
    float angle = random.Range(0.0f, 360.0f);
    for (int swing = 0; swing < count; ++swing) {
        // Half a turn sends each swing to the other side, give or take randomness in degrees; at
        // randomness 0 the shake runs along one line.
        angle += 180 + random.Range(-randomness, randomness);
        const Quat direction = Quat::Euler(0, random.Range(-randomness, randomness) / 2, angle);
        const float fade = fadeOut ? 1 - static_cast<float>(swing) / static_cast<float>(count) : 1;
        offsets.push_back(direction * Vec3::Right() * (strength * fade));
    }
    auto shake = std::make_unique<Wobble>(target, &Transform::LocalPosition, &Transform::SetLocalPosition,
                                          std::move(offsets), snapping);
    // Linear progress keeps the swings evenly spaced in time; another ease would bunch them.
    return Start(target, seconds, std::move(shake)).SetEase(Ease::Linear);
}

}  // namespace engine::tween
