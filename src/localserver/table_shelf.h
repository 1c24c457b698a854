#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "engine/data/value.h"
#include "game/gamedata/data_file_list.h"
#include "game/gamedata/easy_serializer.h"

namespace localserver {

/// The tables that the server hands out and takes its own rules from, each as its gzip stream.
class TableShelf {
public:
    /// Loads the game's shipped copies. Throws when the folder or one of them cannot be read.
    TableShelf(const std::filesystem::path& folder, const game::EasySerializer& cipher);

    void Put(const std::string& name, std::string_view json);
    /// Null when there is no such table.
    const std::string* Find(std::string_view name) const;
    /// No rows when there is no such table.
    engine::Value Rows(std::string_view name) const;
    game::DataFileList List() const;

private:
    std::map<std::string, std::string, std::less<>> streams_;
};

}  // namespace localserver
