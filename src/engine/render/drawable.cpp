/*
 * Lists drawables in a shared roster while they are enabled, and by default shows them to cameras
 * but not to the overlay.
 */
#include "engine/render/drawable.h"

#include "engine/render/camera.h"
#include "engine/scene/object.h"
#include "engine/scene/roster.h"

namespace engine {

REGISTER_TYPE(Drawable, Component)

bool Drawable::IsShownBy(const Camera* camera) const {
    return camera && camera->Sees(GetObject()->GetLayer());
}

void Drawable::OnEnable() {
    Roster<Drawable>::Get().Add(this);
}

void Drawable::OnDisable() {
    Roster<Drawable>::Get().Remove(this);
}

}  // namespace engine
