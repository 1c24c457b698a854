/*
 * Plays and stops effects with their sounds, on objects in the scene or on short-lived copies from
 * the pool.
 */
#include "game/core/fx_helper.h"

#include "engine/audio/audio_source.h"
#include "engine/particles/particle_system.h"
#include "game/core/object_pool.h"

namespace game {

void FXHelper::PlaySound(Ref<AudioSource> source) {
    if (source) source->Play();
}

void FXHelper::PlaySound(const std::vector<Ref<AudioSource>>& sources) {
    for (const auto source : sources) PlaySound(source);
}

void FXHelper::StopSound(Ref<AudioSource> source) {
    if (source) source->Stop();
}

void FXHelper::Play(Ref<ParticleSystem> fx) {
    if (fx) Play(fx->GetObject());
}

void FXHelper::Play(Ref<Object> fxObject) {
    if (!fxObject) return;
    fxObject->SetActive(true);
    if (const auto particles = fxObject->GetComponent<ParticleSystem>()) particles->Play();
    // The cast gives null for components of other kinds, which `PlaySound` skips. Sounds on child
    // objects are not started here.
    for (const auto& component : fxObject->Components()) PlaySound(dynamic_cast<AudioSource*>(component.get()));
}

void FXHelper::PlayTemplate(Ref<Object> fxTemplate, Vec3 position) {
    if (!fxTemplate) return;
    // Without a parent, the local position is the world position. The template's own rotation and
    // scale are kept.
    const auto copy =
        ObjectPool::SpawnOrgScale(fxTemplate, nullptr, position, fxTemplate->GetTransform()->LocalRotation());
    Play(copy);
    ObjectPool::Recycle(copy, kTemplateSeconds);
}

void FXHelper::Stop(Ref<ParticleSystem> fx) {
    if (!fx) return;
    fx->Stop();
    StopSound(fx->GetComponent<AudioSource>());
}

}  // namespace game
