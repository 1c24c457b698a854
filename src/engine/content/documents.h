#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/value.h"

namespace engine {

/// Whether content wrote `remove`, to take an inherited key away.
bool IsRemoval(const Value& value);

/// Every document of the content, by path: "/ui/kit/button" for content/ui/kit/button.yaml, or for the entry `button`
/// of a content/ui/kit.yaml that is a `library`. docs/content.md tells the format.
class Documents {
public:
    static constexpr const char* kConstantsPath = "/constants";

    /// Adds the document of one file, or each entry of a library. Throws when a path is taken.
    void AddFile(const std::string& path, Value file);

    bool Has(std::string_view path) const { return documents_.contains(path); }
    std::vector<std::string> Paths() const;
    /// As it was written. Throws at `where`, with the likely remedy, when there is none.
    const Value& Raw(std::string_view path, const Value& where = {}) const;
    /// With every `base`, parameter and constant worked in.
    Value Expanded(std::string_view path, const Value& where = {}) const;
    /// Whether the document is only a base for others, and so can't be loaded by itself.
    bool IsAbstract(std::string_view path) const { return Raw(path).Find("abstract") != nullptr; }

    /// The packed form, which keeps files and lines.
    std::string Serialise() const;
    /// Throws for bytes that `Serialise` did not write.
    static Documents Deserialise(std::string_view bytes);

private:
    std::map<std::string, Value, std::less<>> documents_;
};

}  // namespace engine
