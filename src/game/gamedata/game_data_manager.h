#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/services/system_language.h"
#include "game/core/mono_singleton.h"
#include "game/gamedata/asset_data.h"
#include "game/gamedata/data_containers.h"

namespace game {

class VelkGameDataUpdater;
struct UserDataCharacter;
struct UserDataEquipItem;

/// How a load ended. As a condition it says whether it succeeded.
struct LoadResult {
    explicit operator bool() const { return error.empty(); }

    /// Names the table and the row. It is for the log, not for the player.
    std::string error;
};

/// Owns the static tables, the asset tables and the music player for as long as the game runs.
class GameDataManager : public MonoSingleton<GameDataManager> {
public:
    static constexpr const char* kAssetIndexPath = "/assets/index";
    static constexpr const char* kSystemAssetPath = "/assets/system";
    /// A language's text table is named by this and the language's name.
    static constexpr const char* kTextTablePrefix = "GameDataText";

    /// Throws until the tables have been loaded.
    static const DataContainers& GetData();
    static void Quit();

    bool IsLoaded() const { return isLoaded; }
    /// Brings the cache up to date, then loads every table and the player's language. `onDownloading` hears -1 when the
    /// server's list can't be had, and the load goes on from the cache; a first start has none, and fails. After a
    /// failure it may be run again; after a success it does nothing.
    Task<LoadResult> InitRoutine(std::string dataVersion = {}, std::function<void()> onLoadedLocalFile = {},
                                 std::function<void(float)> onDownloading = {});
    /// The same load from the cache as it stands, within the call.
    LoadResult LoadFromCache();
    /// Fetches and loads the current language's texts. After a failure the texts are as they were.
    Task<LoadResult> LanguageDataRoutine();
    /// Makes texts available before the tables are, from the cache or else the shipped copies. Leaves `Datas` alone.
    LoadResult LoadLocalLanguageData();
    bool LoadLocalFile(const std::function<void()>& onLoaded);
    void CreateMusicAudio();

    /// Whether or not the game has texts in it.
    SystemLanguage GetLanguage() const;
    /// The name of the player's language setting.
    std::string GetLanguageString() const;

    /// These refill single tables, and so end every reference to their rows.
    bool ResettingFromGZipfile(const std::string& gameDataName);
    bool ResettingFromGZipfiles(const std::vector<std::string>& gameDataNames);
    void ResettingFromServerGameData(const std::string& gameDataName, const std::string& newDataJsonString);

    // Assets. A `Get` gives a template and a `Create` a copy from the object pool; both throw for a missing id.

    /// Empty when the index has no such table.
    Ref<Asset> GetAssetData(AssetPackageKey packageKey) const;
    /// Heroes, monsters and chests alike.
    Ref<Object> GetBattleCharacter(int characterId) const;
    Ref<Object> GetMonsterCharacter(int monsterId) const;
    Ref<Object> GetCardFSM(int cardId) const;
    Ref<Object> CreateHitEffect(int hitEffectId) const;
    Ref<Object> CreateBattleEffect(int battleEffectId) const;
    Ref<Object> CreateItemModel(int itemId) const;
    /// Empty for an attribute that has no effect.
    Ref<Object> CreateWeaponAttrEffect(RowId attrId) const;
    Ref<Object> CreateEquipItem(int itemId) const;
    Ref<Object> CreateVornStoneEffect(int stoneId) const;
    Ref<Object> CreateEquipItemOption(int optionId) const;
    Ref<Object> CreateLittleHuman(int humanId) const;
    Ref<Object> CreateChestBox(int boxId) const;
    Ref<Object> CreateAchievement(int id) const;

    /// From the voice table: the character's clip of that id, or of the nearest lower one.
    Ref<AudioClip> GetVoiceClip(VoiceAudioCategory category, int id, int characterId) const;
    /// Not yet playing. Empty when there is no clip.
    Ref<AudioSource> CreateVoiceAudio(Ref<Transform> parent, VoiceAudioCategory category, int id,
                                      int characterId) const;
    /// Plays a line from the `VoicePack` on the character's object, if it has one and sound is on.
    void PlayVoiceAudio(Ref<Component> character, VoiceAudioCategory category, int id) const;

    // Player-facing text.

    static std::string GetCharacterName(int id);
    static std::string GetCardName(int id);
    /// The description with the card's values filled in. With `useAttrDamage` they are raised or lowered, and coloured,
    /// by the attribute of `character` and by the weather.
    static std::string GetCardInformation(int cardId, const UserDataCharacter* character, bool useAttrDamage);
    static std::string GetVornStoneInformation(int stoneId);
    static std::string GetVornStoneOption(int stoneId);
    /// Three lines: the stats, the option and the tags. `onResult` gets them apart.
    static std::string GetEquipItemInformation(
        const UserDataEquipItem& itemData,
        const std::function<void(const std::string&, const std::string&, const std::string&)>& onResult = {});

    static float GetRealStatValue(EnumDataStat stat, int statValue);
    static std::string GetStatValueString(EnumDataStat stat, int statValue);
    /// `onReslut` also hears whether the value is an increase.
    static std::string GetEquipItemStatString(Nullable<EnumDataGrade> grade, Nullable<int> upgradeId, int level,
                                              const GameDataEqiupItem::_stat& statData,
                                              const std::function<void(bool, const std::string&)>& onReslut = {});

    void MakeNationDict();
    /// "US" for an unknown code.
    std::string GetNationNameByCode(const std::string& code) const;
    /// The code of a random nation that speaks the language, or "US".
    std::string GetNationNameByLanguage(const std::string& language) const;

    /// Left empty, the updater has its defaults and the two assets are those at the paths above.
    Ref<Object> updaterTemplate;
    Ref<AssetDataPackage> assetData;
    Ref<AssetDataSystem> systemAssetData;
    Ref<AssetDataColorTable> colorAssetData;
    FIELDS(updaterTemplate, assetData, systemAssetData, colorAssetData)

    std::unique_ptr<DataContainers> Datas;
    Ref<VelkGameDataUpdater> VelkDataUpdater;
    Ref<MusicAudioSource> MusicAudio;

private:
    void OnCreate() override;

    void SpawnUpdater(const std::string& dataVersion);
    void LoadTables();
    /// Leaves the dictionaries as they were when the table names a code twice.
    void MakeNationDict(const Table<GameDataNation>& nations);
    void LoadTexts();
    std::string LanguageNameFor(const Table<GameDataSystem>& system) const;
    std::string TextTablePrefix() const;
    Ref<Object> FindTemplate(AssetPackageKey packageKey, int id) const;
    Ref<Object> RequireTemplate(AssetPackageKey packageKey, int id) const;

    bool isLoaded = false;
    std::map<std::string, std::string> nationDict;
    std::map<std::string, std::vector<std::string>> languageToNationDict;
};

}  // namespace game
