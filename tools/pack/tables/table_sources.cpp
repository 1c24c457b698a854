/*
 * Loads the table files in two forms: the rows as written, with defaults filled in, and the parsed
 * records together with the JSON to ship. The constructor first registers the known tables, then
 * gathers rows from the files, and only then parses them, because one table may be spread over
 * several files. Select and Rows answer from the written rows, HasRow and Data from the parsed
 * ones, so a row that failed to parse is found only by the former.
 */
#include "pack/tables/table_sources.h"

#include <fmt/format.h>

#include "pack/tables/text_sources.h"

namespace pack {
namespace {

namespace fs = std::filesystem;
using engine::Value;

/// "GameDataCard" for both tables/GameDataCard.yaml and tables/GameDataCard/warrior.yaml.
std::string TableOf(const Job& job, const fs::path& file) {
    return file.lexically_relative(job.project / "content" / "tables").begin()->stem();
}

// A file is either a plain list of rows or a map with `rows` and perhaps `defaults`.
Value::List RowsOf(const Value& file) {
    if (!file.IsMap()) return file.AsList();
    engine::RejectUnknownKeys(file, {"defaults", "rows"}, "a table file");
    Value::List rows = file.At("rows").AsList();
    const Value* defaults = file.Find("defaults");
    if (!defaults) return rows;
    for (Value& row : rows) {
        for (const auto& [key, value] : defaults->AsMap()) {
            // Defaults work on whole top-level keys. If the default price is {buy: 1, sell: 2} and
            // a row has {buy: 5}, the row keeps just {buy: 5}.
            if (!row.Find(key)) row.Set(key, value);
        }
    }
    return rows;
}

void RejectUnshippableTexts(const Value& written) {
    if (written.IsString()) RejectUnshippable(written.AsString(), written);
    if (written.IsList()) {
        for (const Value& element : written.AsList()) RejectUnshippableTexts(element);
    }
    if (written.IsMap()) {
        for (const auto& member : written.AsMap()) RejectUnshippableTexts(member.value);
    }
}

/// What was left out becomes null, and a real keeps the digits it was written with.
void Tidy(Value& value) {
    if (value.IsMap()) {
        for (auto& member : value.AsMap()) Tidy(member.value);
    } else if (value.IsList() && !value.AsList().empty()) {
        for (Value& element : value.AsList()) Tidy(element);
    } else if (value.IsList() || value == Value("")) {
        value = nullptr;
    } else if (value.GetKind() == Value::Kind::Real) {
        // A float of 0.1 widened to double would be written as 0.10000000149011612. Formatting the
        // float gives its shortest form, "0.1", which is then read back as a double.
        value = std::stod(fmt::format("{}", value.AsFloat()));
    }
}

// Lists use up no part of the path, so "items.id" reaches the id in each element of `items`. The
// pointers found refer into `from`.
void Collect(const Value& from, std::string_view path, std::vector<const Value*>& found) {
    if (from.IsList()) {
        for (const Value& element : from.AsList()) Collect(element, path, found);
    } else if (path.empty()) {
        if (!from.IsNull()) found.push_back(&from);
    } else {
        const std::string_view key = path.substr(0, path.find('.'));
        // The minimum covers the last key, which has no dot after it: for "id" it gives 2 rather
        // than 3, and substr would throw on 3.
        const std::string_view rest = path.substr(std::min(key.size() + 1, path.size()));
        if (const Value* member = from.Find(key)) Collect(*member, rest, found);
    }
}

}  // namespace

TableSources::TableSources(Job& job) {
    std::vector<std::string> names;
    engine::ForEachField(data_, [&](const std::string&, const game::TableBase& table) {
        // The text table is not registered, so a file for it is refused as unknown, and Rows,
        // Select and HasRow throw when asked for it.
        if (&table == &data_.gameDataText) return;
        names.push_back(table.Name());
        tables_[table.Name()] = &table;
        // Creates an empty list, so that Rows works for a table without any file.
        written_[table.Name()];
    });

    for (const fs::path& file : job.SourceFiles("tables", ".yaml")) {
        job.Attempt([&] {
            const Value written = job.ReadYaml(file);
            const std::string name = TableOf(job, file);
            if (!tables_.contains(name))
                written.Fail("there is no table " + name + "; " + engine::Suggest(name, names));
            for (Value& row : RowsOf(written)) written_[name].push_back(std::move(row));
        });
    }

    engine::ForEachField(data_, [&](const std::string&, auto& table) {
        if (tables_.contains(table.Name())) Read(job, table);
    });
    job.Attempt([&] { data_.MergeNumberedCharacters(shipped_); });
}

template <class Record>
void TableSources::Read(Job& job, game::Table<Record>& table) {
    // Set before the loop, so a table without rows is shipped as an empty list.
    Value& shipped = shipped_[table.Name()] = Value::List{};
    for (const Value& row : Rows(table.Name())) {
        job.Attempt([&] {
            RejectUnshippableTexts(row);
            auto record = engine::FromValue<Record>(row, {.strict = true});
            if (!record.id) row.Fail("this row needs an id");
            if (table.Contains(record.id)) row.Fail("another row has this id; pick a free one");
            // Comes after the checks, so a refused row is in neither form, and before the record
            // is moved into the table.
            shipped.Append(engine::ToValue(record));
            Tidy(shipped.AsList().back());
            table.Add(std::move(record));
        });
    }
}

// The pointers refer into `written_`, and are valid only as long as this object lives.
std::vector<const Value*> TableSources::Select(const std::string& table, std::string_view path) const {
    std::vector<const Value*> found;
    for (const Value& row : Rows(table)) Collect(row, path, found);
    return found;
}

std::vector<const Value*> Select(const Value& from, std::string_view path) {
    std::vector<const Value*> found;
    Collect(from, path, found);
    return found;
}

}  // namespace pack
