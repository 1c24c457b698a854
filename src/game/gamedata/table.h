#pragma once

#include <iterator>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "game/gamedata/nullable.h"

namespace game {

/// A row's id: a number, an enumerator, or a field that holds either.
struct RowId {
    RowId(int id) : value(id) {}
    template <class Enum>
        requires std::is_enum_v<Enum>
    RowId(Enum id) : value(static_cast<int>(id)) {}
    template <class T>
    RowId(Nullable<T> id) : RowId(id.value()) {}

    int value;
};

/// What all tables share, whatever their rows.
class TableBase {
public:
    explicit TableBase(const char* name);
    ~TableBase();
    TableBase(const TableBase&) = delete;
    TableBase& operator=(const TableBase&) = delete;

    const std::string& Name() const { return name_; }
    int Count() const { return static_cast<int>(rows_.size()); }
    bool Contains(RowId id) const { return FindRow(id.value) != nullptr; }
    /// References to the rows end with them.
    void Clear();

protected:
    using Row = std::shared_ptr<const void>;

    const void* FindRow(int id) const;
    const void* RequireRow(int id) const;
    void AddRow(int id, Row row);

    std::vector<Row> rows_;

private:
    std::string name_;
    std::unordered_map<int, const void*> rowsById_;
};

/// The rows of one static table, by id; a loop visits them in table order. Rows never change or move.
template <class Record>
class Table : public TableBase {
public:
    class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = Record;
        using difference_type = std::ptrdiff_t;
        using pointer = const Record*;
        using reference = const Record&;

        explicit Iterator(const Row* row = nullptr) : row_(row) {}

        const Record* operator->() const { return static_cast<const Record*>(row_->get()); }
        const Record& operator*() const { return *operator->(); }
        Iterator& operator++() { return ++row_, *this; }
        Iterator operator++(int) { return Iterator(row_++); }
        bool operator==(const Iterator&) const = default;

    private:
        const Row* row_;
    };

    using TableBase::TableBase;

    /// Throws a `DataError`, naming the table and the id, when there is no such row.
    const Record& operator[](RowId id) const { return *static_cast<const Record*>(RequireRow(id.value)); }
    /// Null when there is none.
    const Record* Find(RowId id) const { return static_cast<const Record*>(FindRow(id.value)); }

    Iterator begin() const { return Iterator(rows_.data()); }
    Iterator end() const { return Iterator(rows_.data() + rows_.size()); }

    /// Throws a `DataError` for a row without an id, or with one that is taken.
    void Add(Record record) {
        const RowId id = record.id;
        AddRow(id.value, std::make_shared<const Record>(std::move(record)));
    }
};

}  // namespace game
