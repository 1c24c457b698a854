/*
 * Describes the list of table files on the game-data server and the routes for fetching that list
 * and a single file.
 */
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/fields.h"

namespace game {

inline constexpr std::string_view kDataAccountName = "corvel";
inline constexpr std::string_view kDataListRoute = "/gamedata/getlist";
inline constexpr std::string_view kDataDownloadRoute = "/gamedata/download";

/// The tables that the game-data server holds.
struct DataFileList {
    struct FileData {
        std::string key;
        /// The CRC-32 of the table's gzip stream.
        std::int64_t crc = 0;
        FIELDS(key, crc)
    };

    // A linear scan, so the first entry wins if a key is listed twice. The pointer leads into
    // `fileList` and ends with any change that moves its elements.
    const FileData* GetFileData(std::string_view key) const {
        const auto found = std::ranges::find(fileList, key, &FileData::key);
        return found != fileList.end() ? &*found : nullptr;
    }

    std::vector<FileData> fileList;
    std::string aseKey;
    FIELDS(fileList, aseKey)
};

}  // namespace game
