/*
 * Shows a thrown object's body and the bursts it leaves on impact. Explosion adds a burst and
 * hides the body, and OnEnable brings the body back for the next throw. Bursts collect in
 * explosionObjects until Remove or OnDisable returns them.
 */
#include "game/battle/bullet.h"

#include "engine/audio/audio_source.h"
#include "engine/particles/particle_system.h"
#include "game/battle/visuals.h"
#include "game/core/fx_helper.h"
#include "game/core/object_pool.h"

namespace game {

REGISTER_TYPE(Bullet, Component)

void Bullet::OnEnable() {
    ShowBody(true);
}

void Bullet::OnDisable() {
    RecycleSoon(explosionObjects);
}

void Bullet::ShowBody(bool isShown) {
    if (!isHideBulletByExplosion || !bulletObject) return;
    const Ref<ParticleSystem> particles = bulletObject->GetComponent<ParticleSystem>();
    if (!particles) return bulletObject->SetActive(isShown);
    isShown ? particles->Play() : particles->Stop();
}

void Bullet::Explosion(Ref<Transform> parent) {
    if (collisionEffect) {
        const Ref<Object> burst = Spawn(collisionEffect, parent);
        FXHelper::PlaySound(burst->GetComponentsInChildren<AudioSource>());
        explosionObjects.push_back(burst);
    }
    ShowBody(false);
}

void Bullet::Remove(float delayTime) {
    // The list is emptied before recycling, so OnDisable will not return the same bursts again.
    for (const Ref<Object> burst : std::exchange(explosionObjects, {})) Recycle(burst, delayTime);
    Recycle(this, delayTime);
}

}  // namespace game
