#pragma once

#include "engine/scene/component.h"

namespace engine {

class Camera;
class DrawList;

/// A component that has something to show. While it is enabled, the renderer asks it to `Submit` once a frame for
/// each view that shows it. With no renderer attached nobody asks, so `Submit` must not change the simulation.
/// A subclass that overrides `OnEnable` or `OnDisable` calls this class's too.
class Drawable : public Component {
public:
    /// `camera` is null for the overlay. By default: every camera that sees the object's layer.
    virtual bool IsShownBy(const Camera* camera) const;
    virtual void Submit(DrawList& list) = 0;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
