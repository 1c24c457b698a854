/*
 * Hands the target and its offset to each particle system on or below the object, inactive ones
 * included.
 */
#include "engine/particles/particle_trail.h"

#include "engine/particles/particle_system.h"

namespace engine {

void ParticleTrail::SetTarget(Ref<Object> target) {
    for (const Ref<ParticleSystem> system : GetObject()->GetComponentsInChildren<ParticleSystem>(true)) {
        system->SetAttractor(target ? target->GetTransform() : nullptr, targetOffset);
    }
}

REGISTER_TYPE(ParticleTrail, Component)

}  // namespace engine
