#include "engine/ui/canvas_walk.h"

#include "engine/ui/canvas.h"

namespace engine {
namespace {

using Visit = std::function<void(CanvasItem&, const CanvasState&)>;

class Walk {
public:
    explicit Walk(const Visit& visit) : visit_(visit) {}

    void Inherit(const Transform* ancestor, CanvasState& state) {
        if (!ancestor) return;
        Inherit(ancestor->Parent().Get(), state);
        Gather(*ancestor->GetObject());
        for (const CanvasItem* item : items_) item->Affect(state);
    }

    void Descend(const Transform& node, CanvasState state, bool isTop) {
        const Object& object = *node.GetObject();
        if (!object.IsActiveSelf() || (Gather(object) && !isTop)) return;
        for (const CanvasItem* item : items_) item->Affect(state);
        for (CanvasItem* item : items_) visit_(*item, state);
        for (const Transform* child : node.Children()) Descend(*child, state, /*isTop=*/false);
    }

private:
    /// Lists the object's enabled items, and tells whether it has a canvas.
    bool Gather(const Object& object) {
        items_.clear();
        bool hasCanvas = false;
        for (const auto& owned : std::span(object.Components()).subspan(1)) {
            Component& component = *owned;
            hasCanvas |= typeid(component) == typeid(Canvas);
            auto* item = component.IsActiveAndEnabled() ? dynamic_cast<CanvasItem*>(&component) : nullptr;
            if (item) items_.push_back(item);
        }
        return hasCanvas;
    }

    const Visit& visit_;
    std::vector<CanvasItem*> items_;
};

}  // namespace

void WalkCanvas(const Canvas& canvas, const Visit& visit) {
    Walk walk(visit);
    CanvasState state{.camera = canvas.ViewCamera()};
    walk.Inherit(canvas.GetTransform()->Parent().Get(), state);
    walk.Descend(*canvas.GetTransform(), state, /*isTop=*/true);
}

}  // namespace engine
