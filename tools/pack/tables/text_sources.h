#pragma once

#include <map>
#include <string>

#include "engine/services/system_language.h"
#include "pack/pack.h"

namespace pack {

struct TextLanguage {
    /// As the files under content/texts name it.
    const char* code;
    engine::SystemLanguage language;
};

inline constexpr TextLanguage kTextLanguages[] = {
    {"en", engine::SystemLanguage::English},
    {"ko", engine::SystemLanguage::Korean},
};

/// The keys of all files under content/texts. Each has a text in every language, with the same placeholders.
class TextSources {
public:
    /// An entry that breaks that rule is a fault of the job.
    explicit TextSources(Job& job);

    /// The rows of one language's table.
    engine::Value Shipped(const TextLanguage& language) const;

    /// Throws at `key` when there is no such text, or when it wants more arguments than its reader passes.
    void Require(const engine::Value& key, int argumentCount) const;

private:
    struct Entry {
        engine::SourceLocation location;
        /// By language code.
        std::map<std::string, std::string> texts;
        int argumentCount = 0;
    };

    static Entry ReadEntry(const std::string& key, const engine::Value& written);

    std::map<std::string, Entry> entries_;
};

/// Throws at `where` for a text that would not come out of a table file as it went in.
void RejectUnshippable(const std::string& text, const engine::Value& where);

}  // namespace pack
