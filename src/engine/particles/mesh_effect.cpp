/*
 * Ties a pulsing coat and a particle system to one mesh renderer. Fitting stores the renderer that
 * each later draw reads, so nothing is drawn before it.
 */
#include "engine/particles/mesh_effect.h"

#include "engine/particles/particle_system.h"
#include "engine/render/draw_list.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/time.h"

namespace engine {
namespace {

/// The share of its strength that the skin loses at the bottom of a beat.
constexpr float kPulseDepth = 0.4f;

}  // namespace

void MeshEffect::Fit(Ref<Object> meshObject) {
    renderer_ = meshObject->GetComponentInChildren<MeshRenderer>();
    GetObject()->SetLayerRecursively(meshObject->GetLayer());
    const Ref<ParticleSystem> particles = GetComponent<ParticleSystem>();
    // The skin needs no particles, so an object without a system is still fitted.
    if (!particles) return;
    particles->SetEmissionMesh(renderer_);
    particles->Play();
}

void MeshEffect::Submit(DrawList& list) {
    if (skin.a <= 0 || !renderer_ || !renderer_->IsActiveAndEnabled() || !renderer_->GetMesh()) return;
    // The beat swings between 0 and 1, which takes the coat's alpha from `skin.a` down to 0.6 of
    // it.
    const auto beat = static_cast<float>(0.5 + 0.5 * std::sin(Time::Elapsed() * pulse * 2 * kPi));
    Material coat;
    coat.shading = Shading::Transparent;
    coat.color.a = skin.a * (1 - kPulseDepth * beat);
    coat.flash = skin.WithAlpha(1);
    renderer_->SubmitCoat(list, coat);
}

REGISTER_TYPE(MeshEffect, Drawable)

}  // namespace engine
