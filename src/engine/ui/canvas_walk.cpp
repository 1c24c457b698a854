/*
 * Walks one canvas depth first and hands its enabled items to a callback with the state they
 * inherit. Inherit first applies what the canvas's ancestors contribute, then Descend goes down
 * from the canvas, passing the state by value so that siblings do not affect each other. Both
 * share one item list, which holds only until the next Gather.
 */
#include "engine/ui/canvas_walk.h"

#include "engine/particles/particle_system.h"
#include "engine/ui/canvas.h"

namespace engine {
namespace {

using Visit = std::function<void(CanvasItem&, const CanvasState&)>;
using VisitParticles = std::function<void(ParticleSystem&, const CanvasState&)>;

class Walk {
public:
    Walk(const Visit& visit, const VisitParticles& visitParticles) : visit_(visit), visitParticles_(visitParticles) {}

    void Inherit(const Transform* ancestor, CanvasState& state) {
        if (!ancestor) return;
        // Recurses first, so effects apply from the outermost ancestor inwards, and because the
        // recursion overwrites items_.
        Inherit(ancestor->Parent().Get(), state);
        Gather(*ancestor->GetObject());
        for (const CanvasItem* item : items_) item->Affect(state);
    }

    void Descend(const Transform& node, CanvasState state, bool isTop) {
        const Object& object = *node.GetObject();
        // isTop keeps the walk from stopping at its own canvas; any other canvas ends the branch.
        if (!object.IsActiveSelf() || (Gather(object) && !isTop)) return;
        // Every effect is applied before the first visit, so a group fades a graphic on its own
        // object whatever their order.
        for (const CanvasItem* item : items_) item->Affect(state);
        for (CanvasItem* item : items_) visit_(*item, state);
        if (particles_ && visitParticles_) visitParticles_(*particles_, state);
        for (const Transform* child : node.Children()) Descend(*child, state, /*isTop=*/false);
    }

private:
    /// Lists the object's enabled items, and tells whether it has a canvas.
    bool Gather(const Object& object) {
        items_.clear();
        particles_ = nullptr;
        bool hasCanvas = false;
        for (const auto& owned : std::span(object.Components()).subspan(1)) {
            Component& component = *owned;
            // Counts a disabled canvas too, so the outer canvas does not take over its content.
            hasCanvas |= typeid(component) == typeid(Canvas);
            if (typeid(component) == typeid(ParticleSystem)) particles_ = static_cast<ParticleSystem*>(&component);
            auto* item = component.IsActiveAndEnabled() ? dynamic_cast<CanvasItem*>(&component) : nullptr;
            if (item) items_.push_back(item);
        }
        return hasCanvas;
    }

    const Visit& visit_;
    const VisitParticles& visitParticles_;
    ParticleSystem* particles_ = nullptr;
    std::vector<CanvasItem*> items_;
};

}  // namespace

void WalkCanvas(const Canvas& canvas, const Visit& visit, const VisitParticles& visitParticles) {
    Walk walk(visit, visitParticles);
    CanvasState state{.camera = canvas.ViewCamera()};
    walk.Inherit(canvas.GetTransform()->Parent().Get(), state);
    walk.Descend(*canvas.GetTransform(), state, /*isTop=*/true);
}

}  // namespace engine
