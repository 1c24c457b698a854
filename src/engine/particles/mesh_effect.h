#pragma once

#include "engine/render/drawable.h"
#include "engine/scene/object.h"

namespace engine {

class MeshRenderer;

/// An effect that clings to a mesh: a pulsing skin over it, and the particles of the system on this object and
/// those below it rising from its surface.
class MeshEffect : public Drawable {
public:
    /// Fits the effect to the first mesh renderer on or below `meshObject`, moves it to that layer and plays it.
    void Fit(Ref<Object> meshObject);

    void Submit(DrawList& list) override;

    /// Laid over the mesh as strongly as its alpha says.
    Color skin = Color::Clear();
    /// Beats a second.
    float pulse = 0.8f;
    FIELDS(skin, pulse)

private:
    Ref<MeshRenderer> renderer_;
};

}  // namespace engine
