#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "engine/data/value.h"
#include "game/gamedata/easy_serializer.h"

// A table file is a JSON array of rows, gzipped and then enciphered. The game-data server sends the middle layer.

namespace game {

class TableFileError : public engine::Error {
public:
    using Error::Error;
};

/// The bytes of the file that holds this JSON text.
std::string PackTable(std::string_view json, const EasySerializer& cipher);

/// The array of rows in a middle layer. Its strings stand as they were written, except that a backslash followed by n
/// has become a line feed. Throws `TableFileError`.
engine::Value InflateTable(std::string_view gzipStream);

/// Letters, digits and underscores: a name that is safe to make a path from.
bool IsTableName(std::string_view name);

/// The text without a leading byte order mark.
std::string_view UTF8Encode(std::string_view bytes);

// The rest works on the running application's folders and its setting `accessKey`.

EasySerializer TableCipher();
std::filesystem::path TableCacheFolder();
std::filesystem::path CachedTablePath(std::string_view name);
std::filesystem::path ShippedTablePath(std::string_view name);

/// The rows of a cached file and of a shipped copy, as `InflateTable` gives them. A `TableFileError` names the file.
engine::Value LoadGZipFileToJSON(const std::filesystem::path& path);
engine::Value LoadResourceFileToJSON(std::string_view filename);

}  // namespace game
