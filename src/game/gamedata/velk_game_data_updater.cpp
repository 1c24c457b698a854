/*
 * Compares the cached tables with the server's list and downloads, one at a time, those that are
 * missing or differ. `FetchList` has to come first, because its list supplies both the names and
 * the checksums. A download is a gzip stream that is checked and then enciphered for the cache, so
 * checksums are taken over the deciphered gzip bytes, not over the file or the JSON text. Both
 * kinds of request build on `AccountForm` and leave through `RequestWWW`.
 */
#include "game/gamedata/velk_game_data_updater.h"

#include "engine/data/json.h"
#include "engine/net/loose_json.h"
#include "engine/net/web_request.h"
#include "engine/storage/codecs.h"
#include "engine/storage/files.h"
#include "game/gamedata/table_file.h"

namespace game {
namespace {

bool Succeeded(const HttpResponse& response) {
    return !response.isNetworkError && response.status == kHttpOk;
}

float Share(std::size_t done, std::size_t total) {
    return static_cast<float>(done) / static_cast<float>(total);
}

// An unusable reply gives none, while a bad name costs only its own entry. Names are filtered here
// because they later become file names in the cache.
std::optional<DataFileList> ReadList(std::string_view text) {
    try {
        const Value reply = ParseJson(TightenJson(UTF8Encode(text)));
        if (!reply.At("fileList").IsList()) return std::nullopt;
        auto list = FromValue<DataFileList>(reply);
        const auto skipped = std::erase_if(list.fileList, [](const auto& entry) { return !IsTableName(entry.key); });
        if (skipped > 0) LogWarning("skipped " + std::to_string(skipped) + " listed tables whose names are not safe");
        return list;
    } catch (const DataError&) {
        return std::nullopt;
    }
}

// A storage error is logged and not passed on, so one table that cannot be written does not stop
// the others.
void Store(const std::string& key, std::string_view bytes) {
    try {
        ReplaceFile(CachedTablePath(key), bytes);
    } catch (const StorageError& error) {
        LogError(error.what());
    }
}

// Shipped and cached files have the same format and key, so the bytes are copied as they are.
// Without a shipped copy nothing is stored, and the table is left to the download.
void Seed(const std::string& key) {
    if (const auto shipped = ReadWholeFile(ShippedTablePath(key))) Store(key, *shipped);
}

}  // namespace

REGISTER_TYPE(VelkGameDataUpdater, Component)

void VelkGameDataUpdater::BegenJsonUpdate() {
    StartRoutine(BegenJsonUpdateRoutine());
}

Routine VelkGameDataUpdater::BegenJsonUpdateRoutine(Progress onDownloading) {
    if (!onDownloading) onDownloading = [](float) {};
    std::error_code ignored;  // A folder that cannot be made is reported by the first write to it.
    // True only when the folder was created by this call. An existing folder, even an empty one,
    // counts as a later run, and so does a failure to create it.
    const bool isFirstRun = std::filesystem::create_directories(TableCacheFolder(), ignored);

    co_await FetchList();
    if (!serverJsonFileList) {
        onDownloading(kNoList);
        co_return;
    }

    // A copy, because the routine suspends below and another `FetchList` could replace the member
    // in the meantime.
    const auto entries = serverJsonFileList->fileList;
    std::vector<std::string> wanted;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const std::string& key = entries[i].key;
        if (isFirstRun) {
            Seed(key);
            // On a first run the progress covers the seeding alone: four entries report 0.25, 0.5,
            // 0.75 and 1, and the downloads that follow report nothing.
            onDownloading(Share(i + 1, entries.size()));
            co_await NextFrame();
        }
        // An empty `localizeName` is ruled out first, since searching for an empty string succeeds
        // in every name and would exclude all tables. Language tables are still seeded above; only
        // their download is skipped.
        const bool isLanguageTable = !localizeName.empty() && key.find(localizeName) != std::string::npos;
        if (!isLanguageTable && NeedsDownload(key)) wanted.push_back(key);
    }

    if (!isFirstRun && !wanted.empty()) onDownloading(0);
    for (std::size_t i = 0; i < wanted.size(); ++i) {
        co_await Download(wanted[i]);
        // Counts attempts, so a failed download moves the progress on too and it still ends at 1.
        if (!isFirstRun) onDownloading(Share(i + 1, wanted.size()));
    }
}

Routine VelkGameDataUpdater::DownloadLanguageFile(std::string languageName) {
    const std::string key = localizeName + languageName;
    // Also works before any list was fetched: the cached copy then only has to decipher and
    // unpack.
    if (IsTableName(key) && NeedsDownload(key)) co_await Download(key);
}

Routine VelkGameDataUpdater::FetchList() {
    Form fields;
    fields.Add("ext", "json");
    const HttpResponse response = co_await RequestCustom(UrlOf(kDataListRoute), fields);
    // A failed request clears an earlier list instead of leaving it in use.
    serverJsonFileList = Succeeded(response) ? ReadList(response.body) : std::nullopt;
}

Routine VelkGameDataUpdater::Download(std::string key) {
    const HttpResponse response = co_await RequestData(key, "json");
    // Looked up after the wait, as the list may have been replaced while the request was under
    // way.
    const auto* listed = Listed(key);
    // The checksum is that of the compressed body. A table that is not on the list only has to
    // unpack.
    if (Succeeded(response) && Gunzip(response.body) && (!listed || listed->crc == Crc32(response.body))) {
        Store(key, TableCipher().AESEncrypt256(response.body));
    } else {
        LogWarning("the table " + key + " did not arrive whole; the cached copy, if any, stays");
    }
}

bool VelkGameDataUpdater::NeedsDownload(const std::string& key) const {
    const auto cached = TableCipher().AESDecrypt256(ReadWholeFile(CachedTablePath(key)).value_or(""));
    if (!cached) return true;
    const auto* listed = Listed(key);
    // For a listed table the checksum decides, so an intact but older copy is fetched again. An
    // unlisted one is fetched only if its copy no longer unpacks.
    return listed ? listed->crc != Crc32(*cached) : !Gunzip(*cached);
}

const DataFileList::FileData* VelkGameDataUpdater::Listed(const std::string& key) const {
    return serverJsonFileList ? serverJsonFileList->GetFileData(key) : nullptr;
}

Task<HttpResponse> VelkGameDataUpdater::RequestCustom(std::string address, Form fieldDict) {
    Form form = AccountForm();
    form.Add("authKey", App().Setting("accessKey"));
    for (const auto& [name, value] : fieldDict.fields) form.Add(name, value);
    return RequestWWW(std::move(address), std::move(form));
}

Task<HttpResponse> VelkGameDataUpdater::RequestData(std::string keyName, std::string extName) {
    Form form = AccountForm();
    form.Add("key", std::move(keyName));
    form.Add("ext", std::move(extName));
    form.Add("authKey", App().Setting("accessKey"));
    return RequestWWW(UrlOf(kDataDownloadRoute), std::move(form));
}

Task<HttpResponse> VelkGameDataUpdater::RequestWWW(std::string address, Form form) {
    form.Add("useGzip", isUseGzip ? "True" : "False");
    return PostForm(std::move(address), std::move(form));
}

Form VelkGameDataUpdater::AccountForm() const {
    return {{{"id", std::string(kDataAccountName)},
             {"pw", App().Setting("dataPassword")},
             {"gamename", gamename},
             {"version", version}}};
}

std::string VelkGameDataUpdater::UrlOf(std::string_view route) const {
    return (DATA_SERVER_ADDRESS.empty() ? App().Setting("dataServerAddress") : DATA_SERVER_ADDRESS) +
           std::string(route);
}

}  // namespace game
