/*
 * Loads the static tables and then the texts of the player's language, from cached files with the
 * shipped copies as a fallback. InitRoutine has the updater refresh the cache first, while
 * LoadFromCache skips that step. Tables must come before texts, because the system table decides
 * which languages are supported and so which text file is read. The loading steps throw on
 * failure, and Attempt turns that into a LoadResult for the caller. The Resetting methods later
 * refill single tables inside the loaded `Datas`.
 */
#include "game/gamedata/game_data_manager.h"

#include <algorithm>

#include "engine/content/content.h"
#include "engine/data/json.h"
#include "engine/services/device.h"
#include "game/core/music_audio_source.h"
#include "game/core/object_pool.h"
#include "game/core/text_helper.h"
#include "game/gamedata/table_file.h"
#include "game/gamedata/velk_game_data_updater.h"
#include "game/player/user_data_manager.h"

namespace game {
namespace {

constexpr const char* kSystemTable = "GameDataSystem";

// Exceptions from the loading steps stop here. The empty result has no error text, and that is
// what counts as success.
template <class Step>
LoadResult Attempt(Step step) {
    try {
        step();
        return {};
    } catch (const std::exception& error) {
        LogWarning(std::string("The game data could not be loaded: ") + error.what());
        return {error.what()};
    }
}

/// A cached file that can't be read counts as missing, and the shipped copy stands in for it.
Value ReadCachedOrShipped(const std::string& name) {
    try {
        return LoadGZipFileToJSON(CachedTablePath(name));
    } catch (const TableFileError&) {
        // A failure of the shipped copy is not caught here, so the caller decides what it means.
        return LoadResourceFileToJSON(name);
    }
}

JsonPack ReadCachedTables(const std::string& textTablePrefix) {
    JsonPack pack;
    std::error_code noFolder;
    // With the error code passed in, a missing folder gives an empty loop instead of an exception,
    // and the pack comes back empty.
    for (const auto& entry : std::filesystem::directory_iterator(TableCacheFolder(), noFolder)) {
        const std::string name = entry.path().stem();
        // An empty prefix would be found in every name and so exclude every table, hence the first
        // test. Text tables are left out because LoadTexts reads the one language it needs.
        const bool isText = !textTablePrefix.empty() && name.find(textTablePrefix) != std::string::npos;
        if (entry.path().extension() != ".dat" || !IsTableName(name) || isText) continue;
        try {
            pack.emplace(name, ReadCachedOrShipped(name));
        } catch (const TableFileError&) {
            // No download would ever replace a damaged file that the server has stopped listing.
            if (std::filesystem::exists(ShippedTablePath(name))) throw;
            LogWarning("the cached table " + name + " is damaged and is passed over");
        }
    }
    return pack;
}

// The result points into the system row, so it must not outlive the table. Null means that the
// language is not supported.
const GameDataSystem::_supportLanguages* FindLanguage(const Table<GameDataSystem>& system, int code) {
    const auto& languages = system[GameDataSystem::kRowId].supportLanguages;
    const auto found = std::ranges::find_if(languages, [code](const auto& entry) { return entry.code == code; });
    return found == languages.end() ? nullptr : &*found;
}

}  // namespace

REGISTER_TYPE(GameDataManager, Component)

void GameDataManager::OnCreate() {
    MonoSingleton::OnCreate();
    // An asset that was already assigned through the fields is kept; the path is just the default.
    if (!assetData) assetData = App().GetContent().Load<AssetDataPackage>(kAssetIndexPath);
    if (!systemAssetData) systemAssetData = App().GetContent().Load<AssetDataSystem>(kSystemAssetPath);
}

const DataContainers& GameDataManager::GetData() {
    const auto& tables = Instance().Datas;
    if (!tables) throw Error("the tables were read before they were loaded");
    return *tables;
}

void GameDataManager::Quit() {
    App().Quit();
}

Task<LoadResult> GameDataManager::InitRoutine(std::string dataVersion, std::function<void()> onLoadedLocalFile,
                                              std::function<void(float)> onDownloading) {
    if (isLoaded) co_return {};
    LoadLocalFile(onLoadedLocalFile);
    // This comes before the first co_await, since the routine goes on using this object when it
    // resumes.
    KeepAcrossScenes(GetObject());
    SpawnUpdater(dataVersion);

    // The callback holds its own share of the progress value and its own copy of `onDownloading`,
    // so it does not depend on this routine's frame.
    const auto progress = std::make_shared<float>(0);
    co_await VelkDataUpdater->BegenJsonUpdateRoutine([progress, onDownloading](float value) {
        *progress = value;
        if (onDownloading) onDownloading(value);
    });
    // A negative last value means that no list was had, and then no closing 1 follows. If the last
    // value was 0.4, or none came at all, the listener still hears 1.
    if (*progress >= 0 && onDownloading) onDownloading(1);

    LoadResult result = Attempt([this] { LoadTables(); });
    if (result) result = co_await LanguageDataRoutine();
    // After a failure this stays false, which is what lets a later call run the whole load again.
    isLoaded = static_cast<bool>(result);
    co_return result;
}

LoadResult GameDataManager::LoadFromCache() {
    if (isLoaded) return {};
    LoadLocalFile({});
    // No updater is spawned on this path, so TextTablePrefix gives the built-in prefix unless an
    // earlier InitRoutine left an updater behind.
    const LoadResult result = Attempt([this] {
        LoadTables();
        LoadTexts();
    });
    isLoaded = static_cast<bool>(result);
    return result;
}

Task<LoadResult> GameDataManager::LanguageDataRoutine() {
    std::string language;
    // GetData throws while there are no tables; inside Attempt that becomes a failed result.
    if (LoadResult found = Attempt([&] { language = LanguageNameFor(GetData().gameDataSystem); }); !found) {
        co_return found;
    }
    // The outcome of the download is not looked at here: LoadTexts reads the cached file or else
    // the shipped one.
    if (VelkDataUpdater) co_await VelkDataUpdater->DownloadLanguageFile(language);
    co_return Attempt([this] { LoadTexts(); });
}

LoadResult GameDataManager::LoadLocalLanguageData() {
    return Attempt([this] {
        DataContainers local;
        // The system table goes first, because LanguageNameFor needs its list of languages to name
        // the text file.
        local.InitWithJSONPack({{kSystemTable, ReadCachedOrShipped(kSystemTable)}});
        const std::string name = kTextTablePrefix + LanguageNameFor(local.gameDataSystem);
        // The file is named after the language, but the pack's key must be the table's own name
        // for the rows to reach it.
        local.InitWithJSONPack({{local.gameDataText.Name(), ReadCachedOrShipped(name)}});
        TextHelper::CreateDict(local.gameDataText);
    });
}

bool GameDataManager::LoadLocalFile(const std::function<void()>& onLoaded) {
    // Repeated loads come through here, so the player is created just once.
    if (!MusicAudio) CreateMusicAudio();
    if (onLoaded) onLoaded();
    return false;
}

void GameDataManager::CreateMusicAudio() {
    MusicAudio = Spawn(assetData->musicAudioSource, GetTransform());
}

void GameDataManager::SpawnUpdater(const std::string& dataVersion) {
    // A repeated InitRoutine finds the updater of the failed run still here, and it is recycled
    // before a new one takes its place.
    Recycle(VelkDataUpdater);
    VelkDataUpdater = updaterTemplate
                          ? Spawn(updaterTemplate, GetTransform())->GetComponent<VelkGameDataUpdater>()
                          : Object::Create("VelkGameDataUpdater", GetTransform())->AddComponent<VelkGameDataUpdater>();
    if (!dataVersion.empty()) VelkDataUpdater->version = dataVersion;
}

void GameDataManager::LoadTables() {
    const JsonPack pack = ReadCachedTables(TextTablePrefix());
    // Filled aside: a load that fails part way leaves the tables as they were, not half of the new ones.
    auto tables = std::make_unique<DataContainers>();
    tables->InitWithJSONPack(pack);
    tables->MergeNumberedCharacters(pack);
    // The new nation table is passed in because `Datas` still holds the old set. A code that
    // occurs twice throws here, before the swap.
    MakeNationDict(tables->gameDataNation);
    // The old containers are destroyed here, and with them every reference that GetData has handed
    // out.
    Datas = std::move(tables);
}

void GameDataManager::LoadTexts() {
    const std::string name = TextTablePrefix() + LanguageNameFor(Datas->gameDataSystem);
    JsonPack pack;
    // The file is read before the old rows are cleared, so one that can't be read leaves the
    // present texts in place.
    pack[Datas->gameDataText.Name()] = ReadCachedOrShipped(name);
    Datas->gameDataText.Clear();
    Datas->InitWithJSONPack(pack);
    TextHelper::CreateDict();
}

std::string GameDataManager::TextTablePrefix() const {
    return VelkDataUpdater ? VelkDataUpdater->localizeName : kTextTablePrefix;
}

std::string GameDataManager::LanguageNameFor(const Table<GameDataSystem>& system) const {
    const SystemLanguage wanted = GetLanguage();
    // A language missing from the system table's list falls back to English, so the text file's
    // name is built from a supported language or from English.
    return LanguageName(FindLanguage(system, static_cast<int>(wanted)) ? wanted : SystemLanguage::English);
}

// A custom language in the system asset overrides everything. Otherwise the player's setting
// counts, and the value kSystemLanguage in it hands the choice to the device.
SystemLanguage GameDataManager::GetLanguage() const {
    const AssetDataSystem::Language& setting = systemAssetData->language;
    if (setting.kind == LanguageKind::Custom) return static_cast<SystemLanguage>(setting.custonLanguage);
    const int chosen = UserDataManager::Instance().Device->language;
    if (chosen == UserDataDevice::kSystemLanguage) return App().Service<Device>().systemLanguage;
    return static_cast<SystemLanguage>(chosen);
}

std::string GameDataManager::GetLanguageString() const {
    // This looks up the stored setting itself, not the language that GetLanguage resolves it to. A
    // setting without a row in the list gets the text of the fallback key.
    const auto* language = FindLanguage(GetData().gameDataSystem, UserDataManager::Instance().Device->language);
    return language ? language->name : TextHelper::Get("시스템언어");
}

bool GameDataManager::ResettingFromGZipfile(const std::string& gameDataName) {
    return ResettingFromGZipfiles({gameDataName});
}

bool GameDataManager::ResettingFromGZipfiles(const std::vector<std::string>& gameDataNames) {
    // False before the first load, without touching a file.
    return Datas && Attempt([&] {
               JsonPack pack;
               for (const std::string& name : gameDataNames) {
                   Datas->TableNamed(name).Clear();
                   // Only the cached file will do here: unlike in a full load, no shipped copy
                   // stands in for it.
                   pack[name] = LoadGZipFileToJSON(CachedTablePath(name));
               }
               Datas->InitWithJSONPack(pack);
           });
}

void GameDataManager::ResettingFromServerGameData(const std::string& gameDataName,
                                                  const std::string& newDataJsonString) {
    if (!Datas) throw Error("a table was replaced before the tables were loaded");
    Datas->TableNamed(gameDataName).Clear();
    Datas->InitWithJSONPack({{gameDataName, ParseJson(newDataJsonString, JsonStrings::Undecoded)}});
}

}  // namespace game
