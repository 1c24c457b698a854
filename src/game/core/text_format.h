#pragma once

#include <concepts>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace game {

/// One value for a placeholder: an integer, a real, a text, or a table's number field.
class FormatArgument {
public:
    template <std::integral T>
    FormatArgument(T value) : value_(static_cast<std::int64_t>(value)) {}
    FormatArgument(float value) : value_(value) {}
    FormatArgument(double value) : value_(value) {}
    FormatArgument(std::string value) : value_(std::move(value)) {}
    FormatArgument(std::string_view value) : value_(std::string(value)) {}
    FormatArgument(const char* value) : value_(std::string(value)) {}
    template <class Field>
        requires std::is_arithmetic_v<typename Field::Number>
    FormatArgument(const Field& field) : FormatArgument(field.value()) {}

    /// `format` is empty, a letter with optional digits (`n0`, `f2`, `d3`) or a picture (`0`, `00`, `0.##`, `#,0`,
    /// `0%`). Halves round away from zero. A text ignores it.
    std::string ToString(std::string_view format = {}) const;

private:
    std::variant<std::int64_t, float, double, std::string> value_;
};

using FormatArguments = std::vector<FormatArgument>;

/// Fills in `{index}` and `{index:format}`; a literal brace is doubled. Throws for a lone brace, an unknown format or
/// an index without an argument.
std::string FormatText(std::string_view format, const FormatArguments& arguments);

template <std::convertible_to<FormatArgument>... Arguments>
std::string FormatText(std::string_view format, const Arguments&... arguments) {
    return FormatText(format, FormatArguments{FormatArgument(arguments)...});
}

/// The argument indices that a format uses. Throws where `FormatText` would, whatever its arguments.
std::set<int> PlaceholderIndices(std::string_view format);

std::string ReplaceAll(std::string text, std::string_view from, std::string_view to);

}  // namespace game
