/*
 * Keeps a table's rows in the order they were added in `rows_`, which owns them, while `rowsById_`
 * maps each id to a plain pointer into those same rows.
 */
#include "game/gamedata/table.h"

#include <fmt/format.h>

namespace game {

TableBase::TableBase(const char* name) : name_(name) {}

TableBase::~TableBase() = default;

void TableBase::Clear() {
    rowsById_.clear();
    rows_.clear();
}

const void* TableBase::FindRow(int id) const {
    const auto found = rowsById_.find(id);
    return found == rowsById_.end() ? nullptr : found->second;
}

const void* TableBase::RequireRow(int id) const {
    if (const void* row = FindRow(id)) return row;
    throw engine::DataError({}, fmt::format("{} has no row {}", name_, id));
}

void TableBase::AddRow(int id, Row row) {
    // The id is claimed before the row is stored, so a duplicate throws and leaves both containers
    // unchanged.
    if (!rowsById_.emplace(id, row.get()).second) {
        throw engine::DataError({}, fmt::format("{} already has a row {}", name_, id));
    }
    rows_.push_back(std::move(row));
}

}  // namespace game
