/*
 * Holds the loaded texts in one app-wide service and looks them up by key. CreateDict must succeed
 * once before Raw or Get can answer; IsReady tells whether it has. Get builds on Raw and then
 * formats the result.
 */
#include "game/core/text_helper.h"

#include <fmt/format.h>

#include <map>
#include <optional>

#include "game/gamedata/game_data_manager.h"

namespace game {
namespace {

struct Texts {
    // Empty until the first load, which differs from a loaded table without rows. The transparent
    // comparison lets a string_view be looked up directly.
    std::optional<std::map<std::string, std::string, std::less<>>> textDict;
};

}  // namespace

void TextHelper::CreateDict(const Table<GameDataText>& textdps) {
    // Built aside: after a failure the texts are as they were, and a notice of the failure can still be read.
    std::map<std::string, std::string, std::less<>> textDict;
    for (const GameDataText& row : textdps) {
        if (!textDict.emplace(row.key, row.text).second) throw Error("the text key '" + row.key + "' stands twice");
    }
    App().Service<Texts>().textDict = std::move(textDict);
}

void TextHelper::CreateDict() {
    CreateDict(GameDataManager::GetData().gameDataText);
}

bool TextHelper::IsReady() {
    return App().Service<Texts>().textDict.has_value();
}

std::string TextHelper::Get(std::string_view key, const FormatArguments& args) {
    // Stored texts spell a line break as a backslash and an n. These are replaced before the
    // arguments go in, so the arguments' own characters stay untouched.
    return FormatText(ReplaceAll(Raw(key), "\\n", "\n"), args);
}

std::string TextHelper::Raw(std::string_view key) {
    const auto& textDict = App().Service<Texts>().textDict;
    if (!textDict) throw Error(fmt::format("the text '{}' was asked for before any language was loaded", key));
    const auto found = textDict->find(key);
    if (found == textDict->end()) throw Error(fmt::format("there is no text '{}': add it to content/texts/", key));
    return found->second;
}

}  // namespace game
