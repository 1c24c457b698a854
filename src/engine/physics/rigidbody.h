#pragma once

#include "engine/scene/object.h"

namespace engine {

/// Falls, bounces and comes to rest upright on the colliders of the layer `Ground`, or at height 0 where there is none.
/// Bodies pass through each other. A body loses its fall when something else moves it, and is left alone while a
/// navigation agent on its object is enabled.
class Rigidbody : public Component {
public:
    void AddImpulse(Vec3 impulse);
    /// An impulse off the body's centre also spins it about the vertical.
    void AddImpulseAtPosition(Vec3 impulse, Vec3 worldPoint);
    Vec3 Velocity() const { return velocity_; }
    void SetVelocity(Vec3 velocity);

    /// A kinematic body stays where it is put.
    bool isKinematic = false;
    bool useGravity = true;
    float mass = 1;
    /// The share of its speed that it keeps in a bounce.
    float bounciness = 0;
    /// How far above the ground the object's origin rests.
    float restHeight = 0;
    FIELDS(isKinematic, useGravity, mass, bounciness, restHeight)

private:
    friend class PhysicsSystem;

    void OnEnable() override;
    void OnDisable() override;
    void Step(float seconds);
    void Land();

    Vec3 velocity_;
    /// Degrees a second.
    float spin_ = 0;
    Vec3 lastPosition_;
    bool resting_ = false;
};

}  // namespace engine
