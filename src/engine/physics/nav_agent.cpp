/*
 * Moves an object straight to its destination, speeding up, braking and turning on the way.
 * PhysicsSystem calls Step for the enabled agents, and both arriving and disabling end in Stop.
 */
#include "engine/physics/nav_agent.h"

#include "engine/physics/physics_system.h"

namespace engine {

void NavAgent::Stop() {
    destination_.reset();
    velocity_ = {};
}

void NavAgent::Validate() {
    if (speed <= 0 || acceleration <= 0) throw Error("a NavAgent needs a speed and an acceleration above 0 to arrive");
}

void NavAgent::OnEnable() {
    PhysicsSystem::Get().agents.Add(this);
}

void NavAgent::OnDisable() {
    PhysicsSystem::Get().agents.Remove(this);
    Stop();
}

void NavAgent::Step(float seconds) {
    if (!destination_) return;
    Transform& transform = *GetTransform();
    const Vec3 way = *destination_ - transform.Position();
    const float distance = way.Length();
    // The highest pace from which it can still brake in time: at an acceleration of 14 and 0.5 to
    // go, about 3.7.
    const float brakingPace = std::sqrt(2 * acceleration * distance);
    const float pace = std::min({speed, velocity_.Length() + acceleration * seconds, brakingPace});
    // This also catches a distance of zero, which is divided by below.
    if (pace * seconds >= distance) {
        transform.SetPosition(*destination_);
        return Stop();
    }

    velocity_ = way * (pace / distance);
    transform.SetPosition(transform.Position() + velocity_ * seconds);
    const Vec3 heading = Vec3{way.x, 0, way.z}.Normalized();
    // A way straight up or down gives no heading, so the rotation stays.
    if (heading == Vec3::Zero()) return;
    transform.SetRotation(RotateTowards(transform.Rotation(), Quat::LookRotation(heading), angularSpeed * seconds));
}

REGISTER_TYPE(NavAgent, Component)

}  // namespace engine
