/*
 * Fills the tables of static data from parsed JSON, using the records' field lists to match keys
 * to members. A pack goes table by table through Fill, which reads each row with ReadField and
 * adds it to the table. ReadField calls itself for nested objects, wrapped numbers and lists.
 */
#include "game/gamedata/data_containers.h"

#include <fmt/format.h>

#include "game/gamedata/json_parser.h"

namespace game {
namespace {

using engine::Value;

constexpr int kLastCharacterTable = 999;

/// Unlike `engine::Read`, this wants every key to be present and takes numbers from strings.
template <class T>
void ReadField(const Value& value, T& out) {
    // Numbers are tested ahead of null, so a null number goes to JSONParser, while a null text,
    // object or list leaves the member as it was.
    if constexpr (std::is_same_v<T, float>) {
        out = JSONParser::ToFloat(value);
    } else if constexpr (std::is_same_v<T, int> || std::is_enum_v<T>) {
        out = static_cast<T>(JSONParser::ToInt(value));
    } else if (value.IsNull()) {
        return;
    } else if constexpr (std::is_same_v<T, std::string>) {
        out = JSONParser::ToText(value);
    } else if constexpr (engine::HasFields<T>) {
        if (!value.IsMap()) value.Fail("expected an object");
        engine::ForEachField(out, [&](const std::string& key, auto& field) { ReadField(value.At(key), field); });
    } else if constexpr (requires { typename T::Number; }) {
        typename T::Number number{};
        ReadField(value, number);
        out = number;
    } else {
        for (const Value& element : value.AsList()) ReadField(element, out.emplace_back());
    }
}

template <class Record>
void Fill(Table<Record>& table, const std::string& name, const Value& rows) {
    int number = 0;
    try {
        for (const Value& row : rows.AsList()) {
            // Counted before the row is read, so a fault in the first row is reported as row 1.
            ++number;
            Record record;
            ReadField(row, record);
            // Added only once it is wholly read, so a bad row leaves no half-filled record in the
            // table.
            table.Add(std::move(record));
        }
    } catch (const engine::DataError& error) {
        throw engine::DataError({}, fmt::format("{}, row {}: {}", name, number, error.what()));
    }
}

}  // namespace

DataContainers::DataContainers() = default;

DataContainers::~DataContainers() = default;

void DataContainers::InitWithJSONPack(const JsonPack& pack) {
    engine::ForEachField(*this, [&](const std::string&, auto& table) {
        if (const auto rows = pack.find(table.Name()); rows != pack.end()) Fill(table, rows->first, rows->second);
    });
}

void DataContainers::MergeNumberedCharacters(const JsonPack& pack) {
    for (int number = 1; number <= kLastCharacterTable; ++number) {
        const auto rows = pack.find(gameDataCharacter.Name() + std::to_string(number));
        // The first gap ends it: with 1, 2 and 4 in the pack, 4 is not merged.
        if (rows == pack.end()) return;
        Fill(gameDataCharacter, rows->first, rows->second);
    }
}

TableBase& DataContainers::TableNamed(const std::string& name) {
    TableBase* found = nullptr;
    engine::ForEachField(*this, [&](const std::string&, TableBase& table) {
        // Compares the name given to the table, not the name of the member.
        if (table.Name() == name) found = &table;
    });
    if (!found) throw engine::Error("there is no table " + name);
    return *found;
}

}  // namespace game
