/*
 * Moves a body by its velocity and gravity, and lets it bounce or rest on the ground below. Step
 * compares the position with the one it left last time to notice moves made by others, and
 * SetVelocity resets that record and wakes the body. Land decides between a bounce and rest.
 */
#include "engine/physics/rigidbody.h"

#include "engine/physics/physics_system.h"
#include "engine/physics/raycast.h"

namespace engine {
namespace {

constexpr float kGravity = 9.81f;
/// A body that was put this far under the ground still finds it.
constexpr float kProbeHeight = 2;
/// A bounce slower than this is not made.
constexpr float kRestSpeed = 0.8f;
/// The share of its sideways speed and spin that a body keeps in a bounce.
constexpr float kGrip = 0.5f;
constexpr float kMaxSpin = 400;
constexpr float kMovedDistance = 1e-4f;

float GroundHeight(Vec3 position) {
    const auto hit = Raycast({position + Vec3::Up() * kProbeHeight, Vec3::Down()}, kUnlimited, {Layer::Ground});
    return hit ? hit->point.y : 0;
}

}  // namespace

void Rigidbody::AddImpulse(Vec3 impulse) {
    SetVelocity(velocity_ + impulse / mass);
}

void Rigidbody::AddImpulseAtPosition(Vec3 impulse, Vec3 worldPoint) {
    AddImpulse(impulse);
    // Only the turn about the vertical counts. An impulse of 1 at right angles to an arm of 1
    // gives a mass of 2 about 29 degrees a second.
    const float torque = Cross(worldPoint - GetTransform()->Position(), impulse).y;
    spin_ = std::clamp(spin_ + torque / mass * kRadiansToDegrees, -kMaxSpin, kMaxSpin);
}

void Rigidbody::SetVelocity(Vec3 velocity) {
    velocity_ = velocity;
    lastPosition_ = GetTransform()->Position();
    resting_ = false;
}

void Rigidbody::OnEnable() {
    PhysicsSystem::Get().bodies.Add(this);
    SetVelocity({});
    spin_ = 0;
}

void Rigidbody::OnDisable() {
    PhysicsSystem::Get().bodies.Remove(this);
}

void Rigidbody::Step(float seconds) {
    Transform& transform = *GetTransform();
    // A body that was moved from outside starts again at rest from its new place, and wakes if it
    // was resting.
    if (isKinematic || Distance(transform.Position(), lastPosition_) > kMovedDistance) SetVelocity({});
    if (isKinematic || resting_) return;
    if (const Ref<NavAgent> agent = GetComponent<NavAgent>(); agent && agent->IsEnabled()) return;

    const Vec3 pull = useGravity ? Vec3::Down() * (kGravity * seconds) : Vec3{};
    // Half the pull gives the mean speed of the step. From rest, 0.1 seconds make a fall of 0.049,
    // just as under steady gravity.
    Vec3 position = lastPosition_ + (velocity_ + pull / 2) * seconds;
    velocity_ += pull;
    const float floor = GroundHeight(lastPosition_) + restHeight;
    if (position.y <= floor) {
        position.y = floor;
        // A body on the ground that was just pushed upwards must not land again.
        if (velocity_.y < 0) Land();
    }
    transform.SetPosition(position);
    if (spin_ != 0) transform.SetRotation(Quat::Euler(0, spin_ * seconds, 0) * transform.Rotation());
    lastPosition_ = transform.Position();
}

void Rigidbody::Land() {
    // With a bounciness of 0.5, landing at 5 rebounds at 2.5 and then about 1.25; the next would
    // be about 0.63, too slow, so the body rests.
    const float rebound = -velocity_.y * bounciness;
    resting_ = rebound < kRestSpeed;
    velocity_ = resting_ ? Vec3{} : Vec3{velocity_.x * kGrip, rebound, velocity_.z * kGrip};
    spin_ = resting_ ? 0 : spin_ * kGrip;
}

REGISTER_TYPE(Rigidbody, Component)

}  // namespace engine
