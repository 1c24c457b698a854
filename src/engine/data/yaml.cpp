/*
 * Turns a YAML document into a Value tree by walking the nodes that yaml-cpp has loaded. Convert
 * recurses through maps and lists and gives unquoted scalars a type, and the library's errors are
 * rethrown as DataError with lines counted from one.
 */
#include "engine/data/yaml.h"

#include <yaml-cpp/yaml.h>

#include <charconv>

namespace engine {
namespace {

template <class Number>
bool ParsesAs(const std::string& text, Number& number) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // The whole text must be used up: 12px stops at the p and stays a string, and 1.5 fails as an
    // integer before it is tried as a real.
    return error == std::errc() && end == text.data() + text.size();
}

Value ConvertScalar(const YAML::Node& node) {
    const std::string& text = node.Scalar();
    const bool isQuoted = node.Tag() == "!";
    if (isQuoted) return text;
    if (text == "true" || text == "false") return text == "true";
    if (std::int64_t whole = 0; ParsesAs(text, whole)) return whole;
    // from_chars also accepts words such as inf and nan; asking for a digit keeps them as text. A
    // whole number too large for 64 bits gets this far and becomes a real.
    const bool hasDigit = text.find_first_of("0123456789") != std::string::npos;
    if (double real = 0; hasDigit && ParsesAs(text, real)) return real;
    return text;
}

Value Convert(const YAML::Node& node, SourceLocation where);

SourceLocation LineOf(const YAML::Node& node, SourceLocation file) {
    return {file.file, node.Mark().line + 1};
}

Value ConvertMap(const YAML::Node& node, SourceLocation where) {
    Value map = Value::Map{};
    for (const auto& entry : node) {
        // A value is placed at its key, because that is the line to show when the key is wrong.
        const SourceLocation keyLine = LineOf(entry.first, where);
        const std::string& key = entry.first.Scalar();
        if (map.Find(key)) throw DataError(keyLine, "'" + key + "' is written twice; rename or remove one");
        map.AsMap().push_back({key, Convert(entry.second, keyLine)});
    }
    return map;
}

Value Convert(const YAML::Node& node, SourceLocation where) {
    Value value;
    if (node.IsScalar()) {
        value = ConvertScalar(node);
    } else if (node.IsMap()) {
        value = ConvertMap(node, where);
    } else if (node.IsSequence()) {
        value = Value::List{};
        for (const YAML::Node& element : node) value.Append(Convert(element, LineOf(element, where)));
    }
    // Set last, because the assignments above replace the location along with the contents. A null
    // node takes no branch and stays a null value.
    value.location = where;
    return value;
}

}  // namespace

Value ParseYaml(std::string_view text, std::string_view fileName) {
    try {
        return Convert(YAML::Load(std::string(text)), SourceLocation::At(fileName, 1));
    } catch (const YAML::Exception& error) {
        throw DataError(SourceLocation::At(fileName, error.mark.line + 1),
                        error.msg + "; check the indentation, brackets and quotes");
    }
}

}  // namespace engine
