#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

/// The text fields of a URL-encoded form, in the order they are sent.
struct Form {
    /// Nothing when a percent escape is malformed.
    static std::optional<Form> Decode(std::string_view body);
    /// Only the first field of each of these names; the others are passed over unread, and the rest of the body once
    /// each name has been found. Nothing when a percent escape in a name or a kept value is malformed.
    static std::optional<Form> Decode(std::string_view body, std::span<const std::string> names);
    std::string Encode() const;

    void Add(std::string name, std::string value) { fields.emplace_back(std::move(name), std::move(value)); }
    /// The first field of that name.
    std::optional<std::string_view> Find(std::string_view name) const;

    std::vector<std::pair<std::string, std::string>> fields;
};

}  // namespace engine
