#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/core/engine.h"
#include "game/gamedata/enum_data.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

// The tables that ship with the game, in content/assets/. A lookup gives the first entry that matches, or nothing.

namespace game {

class MusicAudioSource;
enum class VoiceAudioCategory;

ENUM(AssetPackageKey, BattleCharacter, Monster, CardFSM, HitEffect, BattleEffect, Voice, ItemModel, WeaponAttrEffect,
     EquipItem, VornStoneEffect, EquipItemOption, LittleHuman, ChestBox, Achievement)
ENUM(Quality, Low, Middle, High)
ENUM(ServerType, Devolopment, Release)
ENUM(LanguageKind, UserSetting, Custom)

class AssetDataIdToTemplate : public Asset {
public:
    struct Data {
        int id = 0;
        Ref<Object> templateObject;
        FIELDS(id, templateObject)
    };

    const Data* GetData(int id) const;

    std::vector<Data> list;
    FIELDS(list)
};

class AssetDataImageGroup : public Asset {
public:
    struct ImageData {
        int keyId = 0;
        Ref<Object> imageObject;
        FIELDS(keyId, imageObject)
    };

    Ref<Object> GetImage(int keyId) const;

    std::vector<ImageData> images;
    FIELDS(images)
};

class AssetDataVoiceAudio : public Asset {
public:
    struct VoiceData {
        int characterId = 0;
        Ref<AudioClip> clip;
        FIELDS(characterId, clip)
    };

    struct IDData {
        int id = 0;
        std::vector<VoiceData> voiceDataList;
        FIELDS(id, voiceDataList)
    };

    struct CategoryData {
        VoiceAudioCategory category{};
        std::vector<IDData> idDataList;
        FIELDS(category, idDataList)
    };

    /// Empty when the character has none. Throws when the category or the id is missing.
    Ref<AudioClip> GetClip(VoiceAudioCategory category, int id, int characterId) const;

    std::vector<CategoryData> list;
    FIELDS(list)
};

class AssetDataWeather : public Asset {
public:
    struct WeatherData {
        WeatherCategory category = WeatherCategory::ClearSky;
        /// Of the sky's weather presets.
        int presetIndex = 0;
        FIELDS(category, presetIndex)
    };

    /// Any but snow, drawn from `ShuffeUtility`; null when there is nothing else.
    const WeatherData* GetRandomWeatherData() const;
    const WeatherData* GetWeatherData(WeatherCategory category) const;
    const WeatherData* GetWeatherData(int presetIndex) const;
    std::vector<WeatherData> GetWeatherDatas(WeatherCategory category) const;

    std::vector<WeatherData> list;
    FIELDS(list)
};

/// The index of the asset tables, with the music and the quality presets.
class AssetDataPackage : public Asset {
public:
    struct PackageData {
        AssetPackageKey packageKey = AssetPackageKey::BattleCharacter;
        /// A content path, so that a table and its templates are loaded only when they are first needed.
        std::string assetTable;
        FIELDS(packageKey, assetTable)
    };

    struct MusicData {
        std::string key;
        Ref<AudioClip> clip;
        float maxVolume = 1;
        FIELDS(key, clip, maxVolume)
    };

    struct QualityData {
        void Apply() const;

        Quality quality = Quality::Low;
        int targetFrameRate = 60;
        /// The height that the world is drawn at; 0 is the window's own.
        int screenHeight = 0;
        int levelIndex = 0;
        bool usePostProcess = false;
        FIELDS(quality, targetFrameRate, screenHeight, levelIndex, usePostProcess)
    };

    struct LanguageData {
        /// A `SystemLanguage` number.
        int language = 0;
        std::string fontAsset;
        FIELDS(language, fontAsset)
    };

    const PackageData* GetPackage(AssetPackageKey packageKey) const;
    const MusicData* GetMusicData(const std::string& key) const;
    /// Falls back to English.
    const LanguageData* GetFontData(int language) const;
    /// Throws when there is no preset of that level.
    void SetQualitySetting(Quality quality);

    std::vector<PackageData> list;
    std::vector<MusicData> musicDatas;
    Ref<MusicAudioSource> musicAudioSource;
    Ref<AudioSource> fxAudioSource;
    std::vector<QualityData> qualityDatas;
    std::vector<LanguageData> languageDatas;
    FIELDS(list, musicDatas, musicAudioSource, fxAudioSource, qualityDatas, languageDatas)

    std::optional<QualityData> AppliedQualityData;
};

class AssetDataSystem : public Asset {
public:
    struct Server {
        ServerType type = ServerType::Devolopment;
        /// The game server's base address.
        std::string ip;
        FIELDS(type, ip)
    };

    struct FontData {
        int language = 0;
        std::string fontName;
        FIELDS(language, fontName)
    };

    struct Language {
        int defaultLanguage = 0;
        LanguageKind kind = LanguageKind::UserSetting;
        /// Forced on the player when `kind` is `Custom`.
        int custonLanguage = 0;
        FIELDS(defaultLanguage, kind, custonLanguage)
    };

    /// Throws when there is no server of the type in use.
    const std::string& GetServerUrl() const;

    std::vector<Server> servers;
    ServerType usingServerType = ServerType::Devolopment;
    bool isUseGzip = true;
    std::vector<FontData> fonts;
    Language language;
    std::string clientVersion;
    FIELDS(servers, usingServerType, isUseGzip, fonts, language, clientVersion)
};

class AssetDataColorTable : public Asset {
public:
    struct Data {
        std::string key;
        Color color;
        FIELDS(key, color)
    };

    const Data* GetColor(const std::string& key) const;

    std::vector<Data> colors;
    FIELDS(colors)
};

class AssetDataObjectGroup : public Asset {
public:
    struct Data {
        int id = 0;
        Ref<Object> obj;
        FIELDS(id, obj)
    };

    const Data* GetData(int id) const;

    std::vector<Data> list;
    FIELDS(list)
};

}  // namespace game
