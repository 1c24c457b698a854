#pragma once

#include "engine/physics/collider.h"
#include "engine/physics/nav_agent.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/roster.h"

namespace engine {

/// Steps the enabled agents and bodies, and tells colliders of the pointer. For the components of this folder.
class PhysicsSystem {
public:
    PhysicsSystem();

    static PhysicsSystem& Get() { return App().Service<PhysicsSystem>(); }

    Roster<Collider> colliders;
    Roster<Rigidbody> bodies;
    Roster<NavAgent> agents;

private:
    void Step();
    void FollowPointer();
    void Hover(Vec2 position);

    Ref<Object> hovered_;
    Ref<Object> pressed_;
};

}  // namespace engine
