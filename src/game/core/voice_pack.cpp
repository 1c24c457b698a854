#include "game/core/voice_pack.h"

#include <algorithm>

namespace game {

REGISTER_TYPE(VoicePack, Component)

Ref<AudioClip> VoicePack::GetClip(VoiceAudioCategory category, int id) const {
    const auto lines =
        std::find_if(list.begin(), list.end(), [&](const auto& entry) { return entry.category == category; });
    if (lines == list.end()) return nullptr;
    for (const IDData& line : lines->idDataList) {
        if (line.id == id) return line.clip;
    }
    return nullptr;
}

Ref<AudioClip> VoicePack::GetVoiceClip(VoiceAudioCategory category, int id) const {
    for (; id >= 1; --id) {
        if (const auto clip = GetClip(category, id)) return clip;
    }
    return nullptr;
}

}  // namespace game
