#pragma once

#include <string>
#include <string_view>

#include "engine/data/value.h"

namespace engine {

enum class JsonStrings {
    Decoded,
    /// String values keep the characters between their quotes as they stand, escapes and all.
    Undecoded,
};

/// Throws a `DataError` for anything but one whole JSON document of a sane depth.
Value ParseJson(std::string_view text, JsonStrings strings = JsonStrings::Decoded);

/// Compact JSON. A real that is not finite is written as null.
std::string WriteJson(const Value& value);

}  // namespace engine
