#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "game/gamedata/data_containers.h"
#include "pack/pack.h"

namespace pack {

/// The rows under content/tables: as they were written, for faults that name a line, and as the game will read them.
class TableSources {
public:
    /// A row that can't be read is a fault of the job.
    explicit TableSources(Job& job);

    const game::DataContainers& Data() const { return data_; }
    /// With every key present and enumerations as numbers.
    const game::JsonPack& Shipped() const { return shipped_; }

    /// With the file's defaults worked in.
    const std::vector<engine::Value>& Rows(const std::string& table) const { return written_.at(table); }
    /// Whatever any row holds at a path such as "battleEffect.id". Lists are walked and nulls left out.
    std::vector<const engine::Value*> Select(const std::string& table, std::string_view path) const;
    bool HasRow(const std::string& table, int id) const { return tables_.at(table)->Contains(id); }

private:
    template <class Record>
    void Read(Job& job, game::Table<Record>& table);

    game::DataContainers data_;
    game::JsonPack shipped_;
    std::map<std::string, std::vector<engine::Value>> written_;
    std::map<std::string, const game::TableBase*> tables_;
};

/// What `TableSources::Select` gives, from one value.
std::vector<const engine::Value*> Select(const engine::Value& from, std::string_view path);

}  // namespace pack
