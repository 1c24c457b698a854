#pragma once

#include <cstdint>
#include <string>

#include "engine/data/value.h"

namespace game {

/// Reads one value of a table row. A number may also be written as a string; escapes in a string are not decoded.
/// Each throws a `DataError` for a value that does not read as asked.
class JSONParser {
public:
    static std::string ToText(const engine::Value& value);
    static int ToInt(const engine::Value& value);
    static std::uint32_t ToUint(const engine::Value& value);
    static std::int64_t ToLong(const engine::Value& value);
    static float ToFloat(const engine::Value& value);
    static bool ToBool(const engine::Value& value) { return ToInt(value) != 0; }
};

}  // namespace game
