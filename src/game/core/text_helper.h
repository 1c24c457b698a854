#pragma once

#include <string>
#include <string_view>

#include "game/core/text_format.h"

namespace game {

struct GameDataText;
template <class Record>
class Table;

/// The texts of the current language, by their Korean keys. A key that the table lacks is an error: there is no
/// fallback. docs/tables.md tells how to add one.
class TextHelper {
public:
    /// Replaces the table by these rows, or by the loaded `gameDataText`. Throws for a key that stands twice, and then
    /// leaves the table as it was.
    static void CreateDict(const Table<GameDataText>& textdps);
    static void CreateDict();
    static bool IsReady();

    /// The text with its line breaks and its placeholders filled in.
    static std::string Get(std::string_view key, const FormatArguments& args);
    template <std::convertible_to<FormatArgument>... Arguments>
    static std::string Get(std::string_view key, const Arguments&... args) {
        return Get(key, FormatArguments{FormatArgument(args)...});
    }

    /// The text as it is stored, for a widget that formats it later.
    static std::string Raw(std::string_view key);
};

}  // namespace game
