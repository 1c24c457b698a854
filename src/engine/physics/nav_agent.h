#pragma once

#include <optional>

#include "engine/scene/object.h"

namespace engine {

/// Walks its object straight to a point while enabled, facing the way it goes. Nothing can block it: it always ends
/// exactly there, with a velocity of zero. Disabling it forgets the destination.
class NavAgent : public Component {
public:
    void SetDestination(Vec3 destination) { destination_ = destination; }
    /// Halts at once and forgets the destination.
    void Stop();
    bool HasDestination() const { return destination_.has_value(); }
    Vec3 Velocity() const { return velocity_; }

    float speed = 4.5f;
    /// Also how hard it brakes.
    float acceleration = 14;
    /// Degrees a second.
    float angularSpeed = 540;
    FIELDS(speed, acceleration, angularSpeed)

    void Validate() override;

private:
    friend class PhysicsSystem;

    void OnEnable() override;
    void OnDisable() override;
    void Step(float seconds);

    std::optional<Vec3> destination_;
    Vec3 velocity_;
};

}  // namespace engine
