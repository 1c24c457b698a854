/*
 * Finds templates and voice clips in the asset tables and spawns pooled copies of them. A template
 * lookup runs from the package index to an asset table and on to the entry for an id. FindTemplate
 * gives null when a link is missing, and RequireTemplate turns that null into an exception for the
 * methods that must have a template. Voices take two ways: CreateVoiceAudio searches the shared
 * voice table, while PlayVoiceAudio asks the character's own `VoicePack`.
 */
#include <fmt/format.h>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/content/content.h"
#include "game/core/object_pool.h"
#include "game/core/voice_pack.h"
#include "game/gamedata/game_data_manager.h"

namespace game {
namespace {

using Key = AssetPackageKey;

// How long a source started by PlayVoiceAudio lives before it goes back to the pool, whatever the
// length of its clip.
constexpr float kVoiceSeconds = 5;

}  // namespace

Ref<Asset> GameDataManager::GetAssetData(AssetPackageKey packageKey) const {
    const auto* package = assetData->GetPackage(packageKey);
    return package ? App().GetContent().TryLoad<Asset>(package->assetTable) : nullptr;
}

// The table, the entry and the entry's template can each be absent. All three cases give the same
// null, so a caller can't tell them apart.
Ref<Object> GameDataManager::FindTemplate(AssetPackageKey packageKey, int id) const {
    const auto table = GetAssetData(packageKey).As<AssetDataIdToTemplate>();
    const auto* entry = table ? table->GetData(id) : nullptr;
    return entry ? entry->templateObject : nullptr;
}

Ref<Object> GameDataManager::RequireTemplate(AssetPackageKey packageKey, int id) const {
    if (const Ref<Object> found = FindTemplate(packageKey, id)) return found;
    throw Error(fmt::format("the asset table {} has no template {}", EnumName(packageKey), id));
}

Ref<Object> GameDataManager::GetBattleCharacter(int characterId) const {
    return RequireTemplate(Key::BattleCharacter, characterId);
}

Ref<Object> GameDataManager::GetMonsterCharacter(int monsterId) const {
    return RequireTemplate(Key::Monster, monsterId);
}

Ref<Object> GameDataManager::GetCardFSM(int cardId) const {
    return RequireTemplate(Key::CardFSM, cardId);
}

Ref<Object> GameDataManager::CreateHitEffect(int hitEffectId) const {
    return Spawn(RequireTemplate(Key::HitEffect, hitEffectId));
}

Ref<Object> GameDataManager::CreateBattleEffect(int battleEffectId) const {
    return Spawn(RequireTemplate(Key::BattleEffect, battleEffectId));
}

Ref<Object> GameDataManager::CreateItemModel(int itemId) const {
    return Spawn(RequireTemplate(Key::ItemModel, itemId));
}

Ref<Object> GameDataManager::CreateWeaponAttrEffect(RowId attrId) const {
    // FindTemplate and not RequireTemplate, because an attribute without an effect is a normal
    // case here.
    const Ref<Object> effect = FindTemplate(Key::WeaponAttrEffect, attrId.value);
    return effect ? Spawn(effect) : nullptr;
}

Ref<Object> GameDataManager::CreateEquipItem(int itemId) const {
    return Spawn(RequireTemplate(Key::EquipItem, itemId));
}

Ref<Object> GameDataManager::CreateVornStoneEffect(int stoneId) const {
    return Spawn(RequireTemplate(Key::VornStoneEffect, stoneId));
}

Ref<Object> GameDataManager::CreateEquipItemOption(int optionId) const {
    return Spawn(RequireTemplate(Key::EquipItemOption, optionId));
}

Ref<Object> GameDataManager::CreateLittleHuman(int humanId) const {
    return Spawn(RequireTemplate(Key::LittleHuman, humanId));
}

Ref<Object> GameDataManager::CreateChestBox(int boxId) const {
    return Spawn(RequireTemplate(Key::ChestBox, boxId));
}

Ref<Object> GameDataManager::CreateAchievement(int id) const {
    return Spawn(RequireTemplate(Key::Achievement, id));
}

Ref<AudioClip> GameDataManager::GetVoiceClip(VoiceAudioCategory category, int id, int characterId) const {
    // Counts down until a clip turns up. With id 3 and a clip for 1 alone, it tries 3 and 2 and
    // returns the clip of 1. An id below 1 gives null without a lookup.
    for (; id >= 1; --id) {
        const auto voices = GetAssetData(Key::Voice).As<AssetDataVoiceAudio>();
        if (const Ref<AudioClip> clip = voices->GetClip(category, id, characterId)) return clip;
    }
    return nullptr;
}

Ref<AudioSource> GameDataManager::CreateVoiceAudio(Ref<Transform> parent, VoiceAudioCategory category, int id,
                                                   int characterId) const {
    const Ref<AudioClip> clip = GetVoiceClip(category, id, characterId);
    // The clip is settled before anything is spawned, so a missing one takes no source from the
    // pool.
    if (!clip) return nullptr;
    const Ref<AudioSource> source = Spawn(assetData->fxAudioSource, parent);
    source->clip = clip;
    // Nothing here schedules the source's return, so starting and recycling it are up to the
    // caller.
    return source;
}

void GameDataManager::PlayVoiceAudio(Ref<Component> character, VoiceAudioCategory category, int id) const {
    // When muted, the method leaves before it looks up a clip or takes a source.
    if (AudioListener::Volume() <= 0) return;
    const Ref<VoicePack> pack = character->GetComponent<VoicePack>();
    const Ref<AudioClip> clip = pack ? pack->GetVoiceClip(category, id) : nullptr;
    if (!clip) return;

    const Ref<AudioSource> source = Spawn(assetData->fxAudioSource, character->GetTransform());
    // The clip must be set before Play, since a pooled source may still carry an earlier one.
    source->clip = clip;
    source->Play();
    Recycle(source, kVoiceSeconds);
}

}  // namespace game
