/*
 * Shows one hit by moving this object to the spot and spawning the variant's picture and one
 * random sound under it. Both are kept in a list, which is handed over for recycling when the
 * component is disabled.
 */
#include "game/battle/hit_effect.h"

#include "engine/audio/audio_source.h"
#include "game/battle/visuals.h"
#include "game/core/object_pool.h"
#include "game/gamedata/game_data_manager.h"

namespace game {

REGISTER_TYPE(HitEffect, Component)

Ref<HitEffect> HitEffect::Show(Vec3 position, bool isCritical) {
    GetTransform()->SetPosition(position);
    const Effect& effect = isCritical ? critical : normal;
    const Ref<Object> picture = SpawnOrg(effect.effectTemplate, GetTransform());
    picture->GetTransform()->SetLocalScale(effect.scale);

    const Ref<AudioSource> sound = Spawn(GameDataManager::Instance().assetData->fxAudioSource, GetTransform());
    // Picking an index relies on the rule in Validate that neither variant has an empty sound
    // list.
    sound->clip = effect.randomSounds[CosmeticRandom().Range(0, static_cast<int>(effect.randomSounds.size()))];
    sound->Play();
    // The sound is kept by its object, since the list holds objects.
    spawned_.insert(spawned_.end(), {picture, sound->GetObject()});
    return this;
}

void HitEffect::Validate() {
    for (const Effect* effect : {&normal, &critical}) {
        if (effect->effectTemplate && !effect->randomSounds.empty()) continue;
        throw Error("both variants of a HitEffect need an effectTemplate and at least one of randomSounds");
    }
}

void HitEffect::OnDisable() {
    RecycleSoon(spawned_);
}

}  // namespace game
