/*
 * Keeps a light in `Roster<Light>`, which `Lighting::For` walks, while it is enabled.
 */
#include "engine/render/light.h"

#include "engine/scene/roster.h"

namespace engine {

REGISTER_TYPE(Light, Component)

void Light::OnEnable() {
    Roster<Light>::Get().Add(this);
}

void Light::OnDisable() {
    Roster<Light>::Get().Remove(this);
}

}  // namespace engine
