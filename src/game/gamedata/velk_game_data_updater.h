#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/net/http_transfer.h"
#include "game/core/engine.h"
#include "game/gamedata/data_file_list.h"

namespace game {

/// Keeps the cached tables in step with the game-data server. Whatever goes wrong, a cached file is only ever replaced
/// by a whole one that matches the server's list, and the routines end.
class VelkGameDataUpdater : public Component {
public:
    using Progress = std::function<void(float)>;

    /// The progress reported when the server's list cannot be had.
    static constexpr float kNoList = -1;

    /// Seeds the cache from the shipped copies on the first run, then fetches what is missing, damaged or changed.
    Routine BegenJsonUpdateRoutine(Progress onDownloading = {});
    void BegenJsonUpdate();
    Routine DownloadLanguageFile(std::string languageName);
    /// Sets `serverJsonFileList`, to none when it cannot be had.
    Routine FetchList();

    /// The list form with `fieldDict` added, the download form, and the transport under both.
    Task<HttpResponse> RequestCustom(std::string address, Form fieldDict);
    Task<HttpResponse> RequestData(std::string keyName, std::string extName);
    Task<HttpResponse> RequestWWW(std::string address, Form form);

    std::string gamename = "duskfallcards";
    std::string version = "ver1.00";
    /// Left empty, it is the setting `dataServerAddress`.
    std::string DATA_SERVER_ADDRESS;
    bool isUseGzip = true;
    /// Tables whose names contain this are left to `DownloadLanguageFile`.
    std::string localizeName = "GameDataText";
    FIELDS(gamename, version, DATA_SERVER_ADDRESS, isUseGzip, localizeName)

    std::optional<DataFileList> serverJsonFileList;

private:
    Routine Download(std::string key);
    bool NeedsDownload(const std::string& key) const;
    const DataFileList::FileData* Listed(const std::string& key) const;
    Form AccountForm() const;
    std::string UrlOf(std::string_view route) const;
};

}  // namespace game
