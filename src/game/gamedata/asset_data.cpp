/*
 * Looks up entries in the asset tables by id, key or category, and applies quality presets. Single
 * lookups scan from the front through FirstWith, so the order of entries decides between
 * duplicates. A miss mostly comes back as null for the caller to check, but a missing voice line,
 * quality preset or server throws.
 */
#include "game/gamedata/asset_data.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/render/screen.h"
#include "engine/services/system_language.h"
#include "game/core/music_audio_source.h"
#include "game/core/shuffe_utility.h"
#include "game/core/voice_pack.h"

namespace game {
namespace {

// The pointer leads into the vector itself, so it holds only until the vector is changed or
// destroyed. The caller names the member to compare, which lets one scan serve tables with
// different keys.
template <class Entry, class Key>
const Entry* FirstWith(const std::vector<Entry>& entries, Key Entry::*member, const Key& key) {
    const auto found = std::ranges::find(entries, key, member);
    return found == entries.end() ? nullptr : &*found;
}

}  // namespace

REGISTER_TYPE(AssetDataIdToTemplate, Asset)
REGISTER_TYPE(AssetDataImageGroup, Asset)
REGISTER_TYPE(AssetDataVoiceAudio, Asset)
REGISTER_TYPE(AssetDataWeather, Asset)
REGISTER_TYPE(AssetDataPackage, Asset)
REGISTER_TYPE(AssetDataSystem, Asset)
REGISTER_TYPE(AssetDataColorTable, Asset)
REGISTER_TYPE(AssetDataObjectGroup, Asset)

const AssetDataIdToTemplate::Data* AssetDataIdToTemplate::GetData(int id) const {
    return FirstWith(list, &Data::id, id);
}

Ref<Object> AssetDataImageGroup::GetImage(int keyId) const {
    const ImageData* image = FirstWith(images, &ImageData::keyId, keyId);
    return image ? image->imageObject : nullptr;
}

Ref<AudioClip> AssetDataVoiceAudio::GetClip(VoiceAudioCategory category, int id, int characterId) const {
    const CategoryData* lines = FirstWith(list, &CategoryData::category, category);
    const IDData* line = lines ? FirstWith(lines->idDataList, &IDData::id, id) : nullptr;
    // A missing category and a missing id both end here, since line is null in either case; a
    // missing character gets past and gives null.
    if (!line) throw Error(fmt::format("{} has no voice {} of category {}", Path(), id, EnumName(category)));
    const VoiceData* voice = FirstWith(line->voiceDataList, &VoiceData::characterId, characterId);
    return voice ? voice->clip : nullptr;
}

const AssetDataWeather::WeatherData* AssetDataWeather::GetRandomWeatherData() const {
    std::vector<const WeatherData*> candidates;
    // Bound by reference, because the candidates point at the entries of the list; a copy would be
    // gone after each pass.
    for (const WeatherData& weather : list) {
        // Entries count one by one: with two for Rain and one for ClearSky, rain is in the draw
        // twice.
        if (weather.category != WeatherCategory::Snow) candidates.push_back(&weather);
    }
    return candidates.empty() ? nullptr : ShuffeUtility::RandomValue(candidates);
}

const AssetDataWeather::WeatherData* AssetDataWeather::GetWeatherData(WeatherCategory category) const {
    return FirstWith(list, &WeatherData::category, category);
}

const AssetDataWeather::WeatherData* AssetDataWeather::GetWeatherData(int presetIndex) const {
    return FirstWith(list, &WeatherData::presetIndex, presetIndex);
}

std::vector<AssetDataWeather::WeatherData> AssetDataWeather::GetWeatherDatas(WeatherCategory category) const {
    // Works on a copy, so the table stays whole; no match gives an empty list.
    std::vector<WeatherData> matches = list;
    std::erase_if(matches, [category](const WeatherData& weather) { return weather.category != category; });
    return matches;
}

// usePostProcess is not applied here; SetQualitySetting keeps it with the rest in
// AppliedQualityData.
void AssetDataPackage::QualityData::Apply() const {
    Screen& screen = Screen::Get();
    screen.qualityLevel = levelIndex;
    screen.targetFrameRate = targetFrameRate;
    screen.SetRenderHeight(screenHeight);
}

const AssetDataPackage::PackageData* AssetDataPackage::GetPackage(AssetPackageKey packageKey) const {
    return FirstWith(list, &PackageData::packageKey, packageKey);
}

const AssetDataPackage::MusicData* AssetDataPackage::GetMusicData(const std::string& key) const {
    return FirstWith(musicDatas, &MusicData::key, key);
}

const AssetDataPackage::LanguageData* AssetDataPackage::GetFontData(int language) const {
    // Null comes back only if both the language and English lack an entry.
    if (const LanguageData* own = FirstWith(languageDatas, &LanguageData::language, language)) return own;
    return FirstWith(languageDatas, &LanguageData::language, static_cast<int>(SystemLanguage::English));
}

void AssetDataPackage::SetQualitySetting(Quality quality) {
    const QualityData* preset = FirstWith(qualityDatas, &QualityData::quality, quality);
    // Checked before anything is applied, so a missing preset leaves the screen and
    // AppliedQualityData as they were.
    if (!preset) throw Error(Path() + " has no quality preset " + EnumName(quality));
    preset->Apply();
    AppliedQualityData = *preset;
}

const std::string& AssetDataSystem::GetServerUrl() const {
    const Server* server = FirstWith(servers, &Server::type, usingServerType);
    if (!server) throw Error(Path() + " has no server of type " + EnumName(usingServerType));
    // The caller gets a reference to the entry's own string, which lasts only while servers is
    // left unchanged.
    return server->ip;
}

const AssetDataColorTable::Data* AssetDataColorTable::GetColor(const std::string& key) const {
    return FirstWith(colors, &Data::key, key);
}

const AssetDataObjectGroup::Data* AssetDataObjectGroup::GetData(int id) const {
    return FirstWith(list, &Data::id, id);
}

}  // namespace game
