#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/net/http_transfer.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "game/gamedata/data_file_list.h"

namespace game {

/// Keeps the cached tables in step with the game-data server. Whatever goes wrong, a cached file is only ever replaced
/// by a whole one that matches the server's list, and the routines end.
class VelkGameDataUpdater : public engine::Component {
public:
    using Progress = std::function<void(float)>;
    /// The flag is set on a network error.
    using Result = std::function<void(bool, engine::HttpResponse&)>;

    /// The progress reported when the server's list cannot be had.
    static constexpr float kNoList = -1;

    /// Seeds the cache from the shipped copies on the first run, then fetches what is missing, damaged or changed.
    engine::Routine BegenJsonUpdateRoutine(Progress onDownloading = {});
    void BegenJsonUpdate();
    engine::Routine DownloadLanguageFile(std::string languageName);

    engine::Routine RequestCustom(std::string address, engine::Form fieldDict, Result result);
    engine::Routine RequestData(std::string keyName, std::string extName, Result result);
    engine::Routine RequestWWW(std::string address, engine::Form form, Result result);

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
    engine::Routine FetchList();
    engine::Routine Download(std::string key);
    bool NeedsDownload(const std::string& key) const;
    const DataFileList::FileData* Listed(const std::string& key) const;
    engine::Form AccountForm() const;
    std::string UrlOf(std::string_view route) const;
};

}  // namespace game
