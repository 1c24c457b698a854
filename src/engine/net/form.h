#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

/// The text fields of a URL-encoded form, in the order they are sent.
struct Form {
    /// Nothing when a percent escape is malformed.
    static std::optional<Form> Decode(std::string_view body);
    std::string Encode() const;

    void Add(std::string name, std::string value) { fields.emplace_back(std::move(name), std::move(value)); }
    /// The first field of that name.
    std::optional<std::string_view> Find(std::string_view name) const;

    std::vector<std::pair<std::string, std::string>> fields;
};

}  // namespace engine
