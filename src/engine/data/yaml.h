#pragma once

#include <string_view>

#include "engine/data/value.h"

namespace engine {

/// Every value remembers its line in `fileName`. Unquoted `true`, `false`, `null` and numbers are typed; any other
/// scalar is a string. Throws a `DataError` for bad syntax or a key written twice.
Value ParseYaml(std::string_view text, std::string_view fileName);

}  // namespace engine
