#pragma once

#include <vector>

#include "engine/audio/audio_clip.h"
#include "game/core/engine.h"

namespace game {

ENUM(VoiceAudioCategory, Attack, AttackLong, AttackCharge, BuffCasting, DebuffCasting, Provoke, Hit, Dead, Search,
     SearchFind, ChestBox)

/// A battle character's lines. `GameDataManager::PlayVoiceAudio` plays them.
class VoicePack : public Component {
public:
    struct IDData {
        int id = 1;
        Ref<AudioClip> clip;
        FIELDS(id, clip)
    };

    struct CategoryData {
        VoiceAudioCategory category = VoiceAudioCategory::Attack;
        std::vector<IDData> idDataList;
        FIELDS(category, idDataList)
    };

    /// Empty when the pack lacks the category or exactly that id.
    Ref<AudioClip> GetClip(VoiceAudioCategory category, int id) const;
    /// The clip of `id` or of the nearest lower id, down to 1.
    Ref<AudioClip> GetVoiceClip(VoiceAudioCategory category, int id) const;
    /// Does nothing: a pack has no sound source of its own.
    void Play(VoiceAudioCategory /*category*/, int /*id*/) const {}

    std::vector<CategoryData> list;
    FIELDS(list)
};

}  // namespace game
