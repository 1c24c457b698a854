/*
 * Drives the physics components from two entries in the application's loop: Step moves agents and
 * bodies, and FollowPointer turns input events into calls on the object under the pointer.
 * Colliders, bodies and agents add themselves to the rosters when enabled. The free Raycast
 * searches the same colliders, and serves both the pointer and the bodies looking for ground.
 */
#include "engine/physics/physics_system.h"

#include "engine/physics/raycast.h"
#include "engine/render/camera.h"
#include "engine/scene/input.h"
#include "engine/ui/event_system.h"

namespace engine {
namespace {

/// The pointer is followed before the interface acts on it, so that the press which closes a popup does not also reach
/// what lay behind it.
constexpr int kBeforeInterface = -100;

Ref<Object> ObjectUnder(Vec2 position) {
    const Ref<Camera> camera = Camera::Main();
    if (!camera) return nullptr;
    const auto hit = Raycast(camera->ScreenPointToRay(position), camera->farClip);
    return hit && !EventSystem::IsOverUI(position) ? hit->collider->GetObject() : nullptr;
}

void Tell(Ref<Object> object, void (Component::*message)()) {
    if (!object) return;
    // By index, because a handler may add components.
    for (std::size_t i = 0; i < object->Components().size(); ++i) {
        Component& component = *object->Components()[i];
        if (component.IsActiveAndEnabled()) Guarded(&component, [&] { (component.*message)(); });
    }
}

}  // namespace

PhysicsSystem::PhysicsSystem() {
    App().AddSystem(Phase::Physics, [this] { Step(); });
    const auto followPointer = [this] { FollowPointer(); };
    App().AddSystem(Phase::Input, followPointer, kBeforeInterface);
}

void PhysicsSystem::Step() {
    const float seconds = Time::Delta();
    // No time passes in such a frame, so nothing moves.
    if (seconds <= 0) return;
    // Agents go first, so that a body on the same object sees where its agent has put it in this
    // frame.
    agents.ForEach([seconds](NavAgent& agent) { agent.Step(seconds); });
    bodies.ForEach([seconds](Rigidbody& body) { body.Step(seconds); });
}

void PhysicsSystem::FollowPointer() {
    for (const InputEvent& event : App().GetInput().Events()) {
        if (event.kind == InputEvent::Kind::PointerMove) {
            Hover(event.position);
        } else if (event.kind == InputEvent::Kind::PointerDown) {
            // A press may come without a move before it, so what lies under it is looked up again.
            Hover(event.position);
            pressed_ = hovered_;
            Tell(pressed_, &Component::OnPointerDown);
        } else if (event.kind == InputEvent::Kind::PointerUp) {
            // The press is forgotten before the handlers run, and a second release finds nothing
            // to tell.
            Tell(std::exchange(pressed_, nullptr), &Component::OnPointerUp);
        }
    }
}

void PhysicsSystem::Hover(Vec2 position) {
    const Ref<Object> left = std::exchange(hovered_, ObjectUnder(position));
    // Moving about within one object tells it nothing.
    if (left != hovered_) Tell(left, &Component::OnPointerExit);
}

std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance, LayerMask layers) {
    const Ray unit{ray.origin, ray.direction.Normalized()};
    std::optional<RaycastHit> nearest;
    PhysicsSystem::Get().colliders.ForEach([&](Collider& collider) {
        if (!layers.Contains(collider.GetObject()->GetLayer())) return;
        // The best hit so far is the limit for the next collider: after hits at 8 and 5, one at 6
        // is turned down. At equal distances the one visited later wins.
        if (const auto distance = collider.Raycast(unit, nearest ? nearest->distance : maxDistance)) {
            nearest = RaycastHit{&collider, unit.At(*distance), *distance};
        }
    });
    return nearest;
}

}  // namespace engine
