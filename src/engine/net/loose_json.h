#pragma once

#include <string>
#include <string_view>

namespace engine {

/// Turns the near-JSON that servers send into JSON: outside strings `True`, `False` and `None` become `true`, `false`
/// and `null` and `ObjectId(x)` becomes `x`; single-quoted strings become double-quoted; a raw line feed or other
/// control character in a string is escaped. What a string says is never changed.
std::string TightenJson(std::string_view text);

}  // namespace engine
