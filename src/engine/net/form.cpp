/*
 * Converts between a URL-encoded body and a list of named text fields. Decoding cuts the body at
 * the separators first and unescapes each piece after, so an escaped & or = stays part of its
 * text. Encoding escapes both names and values, which lets Decode restore them.
 */
#include "engine/net/form.h"

#include <algorithm>
#include <charconv>

#include "engine/storage/codecs.h"

namespace engine {
namespace {

// Compares plain ranges, so the locale has no say and every byte beyond ASCII gets escaped.
bool IsUnreserved(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
           c == '.' || c == '~';
}

void AppendEscaped(std::string& body, std::string_view text) {
    for (const char character : text) {
        if (IsUnreserved(character)) {
            body += character;
        } else {
            // Works byte by byte: a two-byte UTF-8 character becomes two escapes, and a space
            // becomes %20.
            body += '%' + ToHex({&character, 1});
        }
    }
}

std::optional<std::string> Unescape(std::string_view text) {
    std::string plain;
    plain.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            // A plus stands for a space in a form; a real plus arrives as %2B.
            plain += text[i] == '+' ? ' ' : text[i];
            continue;
        }
        const std::string_view digits = text.substr(i + 1, 2);
        const char* end = digits.data() + digits.size();
        unsigned char byte = 0;
        // Two digits must remain and both must be read: "%4" at the end and "%4g" are refused.
        if (digits.size() != 2 || std::from_chars(digits.data(), end, byte, 16).ptr != end) return std::nullopt;
        plain += static_cast<char>(byte);
        i += digits.size();
    }
    return plain;
}

/// Removes and returns everything before the first `separator`, and removes the separator.
std::string_view TakeUntil(std::string_view& text, char separator) {
    const std::string_view head = text.substr(0, text.find(separator));
    // Without a separator the head is the whole text, and the bound keeps the cut from running
    // past its end.
    text.remove_prefix(std::min(text.size(), head.size() + 1));
    return head;
}

}  // namespace

std::optional<Form> Form::Decode(std::string_view body) {
    Form form;
    while (!body.empty()) {
        std::string_view field = TakeUntil(body, '&');
        if (field.empty()) continue;
        // This takes the name off the field, so it must come before the value is read. A field
        // without = gets an empty value.
        auto name = Unescape(TakeUntil(field, '='));
        auto value = Unescape(field);
        if (!name || !value) return std::nullopt;
        form.Add(std::move(*name), std::move(*value));
    }
    return form;
}

std::optional<Form> Form::Decode(std::string_view body, std::span<const std::string> names) {
    // The longest of no names would be undefined.
    if (names.empty()) return Form{};
    // A name escaped in full is three times as long as itself: a longer one is none of these.
    const std::size_t longestEscaped = 3 * std::ranges::max(names, {}, &std::string::size).size();
    Form form;
    while (!body.empty() && form.fields.size() < names.size()) {
        std::string_view field = TakeUntil(body, '&');
        const std::string_view escapedName = TakeUntil(field, '=');
        // Skipped before unescaping, so a bad escape in such a name goes unnoticed.
        if (escapedName.empty() || escapedName.size() > longestEscaped) continue;
        // Most names are written plain, and are compared so without a copy.
        const bool isPlain = escapedName.find_first_of("%+") == std::string_view::npos;
        const auto name = isPlain ? std::optional<std::string>() : Unescape(escapedName);
        if (!isPlain && !name) return std::nullopt;
        const std::string_view plainName = isPlain ? escapedName : std::string_view(*name);
        // The first field of a name wins. Later ones are skipped with their values unread.
        if (std::ranges::find(names, plainName) == names.end() || form.Find(plainName)) continue;
        auto value = Unescape(field);
        if (!value) return std::nullopt;
        form.Add(std::string(plainName), std::move(*value));
    }
    return form;
}

std::string Form::Encode() const {
    std::string body;
    for (const auto& [name, value] : fields) {
        // Even a field with an empty name and value leaves a = behind, so this is true only before
        // the first field.
        if (!body.empty()) body += '&';
        AppendEscaped(body, name);
        body += '=';
        AppendEscaped(body, value);
    }
    return body;
}

// The view points into the form and holds only while that field stays unchanged.
std::optional<std::string_view> Form::Find(std::string_view name) const {
    for (const auto& field : fields) {
        if (field.first == name) return field.second;
    }
    return std::nullopt;
}

}  // namespace engine
