/*
 * Turns a table value into text first and parses that text, so a JSON number and a quoted one
 * reach the numeric readers by the same path.
 */
#include "game/gamedata/json_parser.h"

#include <charconv>
#include <cmath>

#include "engine/data/json.h"

namespace game {
namespace {

template <class Number>
Number Parse(const engine::Value& value, const char* kind) {
    const std::string text = JSONParser::ToText(value);
    const char* end = text.data() + text.size();
    Number number{};
    // `from_chars` accepts no leading plus, so one is skipped.
    const auto result = std::from_chars(text.data() + (text.starts_with('+') ? 1 : 0), end, number);
    // The whole text must be consumed: "12abc" fails, and so do empty text, an out-of-range number
    // and a float "nan".
    if (result.ec != std::errc{} || result.ptr != end || !std::isfinite(number)) {
        value.Fail("'" + text + "' is not " + kind);
    }
    return number;
}

}  // namespace

std::string JSONParser::ToText(const engine::Value& value) {
    if (value.IsInt()) return std::to_string(value.AsInt());
    if (!value.IsString()) return engine::WriteJson(value);
    const std::string& text = value.AsString();
    // Strips quotes at both ends only; nothing but quotes gives empty text.
    const std::size_t first = text.find_first_not_of('"');
    return first == std::string::npos ? "" : text.substr(first, text.find_last_not_of('"') + 1 - first);
}

int JSONParser::ToInt(const engine::Value& value) {
    return Parse<int>(value, "a 32-bit integer");
}

// A minus sign does not parse here, so -1 fails instead of wrapping.
std::uint32_t JSONParser::ToUint(const engine::Value& value) {
    return Parse<std::uint32_t>(value, "an unsigned 32-bit integer");
}

std::int64_t JSONParser::ToLong(const engine::Value& value) {
    return Parse<std::int64_t>(value, "an integer");
}

float JSONParser::ToFloat(const engine::Value& value) {
    return Parse<float>(value, "a number");
}

}  // namespace game
