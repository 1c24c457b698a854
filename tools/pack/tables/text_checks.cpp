/*
 * Gathers the text keys that table columns and engine documents refer to, and has
 * TextSources::Require look each of them up. CheckTextKeys goes through the fixed list of columns
 * first, then the equipment options, whose argument count differs by row, and last the documents
 * with their nested children. Each lookup is an attempt of its own, so that a fault is tied to one
 * key and not to a whole table.
 */
#include <set>

#include "engine/content/content.h"
#include "engine/scene/application.h"
#include "pack/tables/checks.h"

namespace pack {
namespace {

using engine::Value;

struct TextField {
    const char* table;
    const char* path;
    /// The most that the game passes with it.
    int argumentCount = 0;
};

constexpr TextField kTextFields[] = {
    {"GameDataStat", "key"},
    {"GameDataCharacter", "name"},
    {"GameDataCharacterUpgrade", "name"},
    {"GameDataCard", "name"},
    {"GameDataCard", "infomation"},
    {"GameDataBattleEffect", "name"},
    {"GameDataAttr", "name"},
    {"GameDataItem", "name"},
    {"GameDataItem", "infomation"},
    {"GameDataEqiupItem", "name"},
    {"GameDataEquipItemOption", "name"},
    {"GameDataVornStone", "name"},
    {"GameDataVornStone", "infomation"},
    {"GameDataChestBox", "name"},
    {"GameDataChestBox", "shortname"},
    {"GameDataChestBox", "information", 1},
    {"GameDataDungeon", "name"},
    {"GameDataDungeonSub", "name"},
    {"GameDataDungeonSub", "information"},
    {"GameDataDungeonSub", "penalty"},
    {"GameDataDungeonSub", "bonus"},
    {"GameDataStory", "dialogs.text"},
    {"GameDataNaviMenu", "key"},
    {"GameDataHelpPopup", "title"},
    {"GameDataSituationAlram", "title"},
    {"GameDataSituationAlram", "message", 3},
    {"GameDataWeather", "key"},
    {"GameDataMission", "name"},
    {"GameDataMission", "clearText", 2},
    {"GameDataAchievement", "name"},
    {"GameDataAchievement", "clearText", 2},
};

/// Many documents inherit one label: `seen` keeps each fault to one line.
void CheckLabels(Job& job, const Value& object, const TextSources& texts, std::set<std::string>& seen) {
    for (const Value* key : Select(object, "TextLocalize.key")) {
        // The insert stands last in the condition, so just non-empty strings enter the set, and a
        // key met before is dropped whether it passed or failed.
        if (!key->IsString() || key->AsString().empty() || !seen.insert(key->AsString()).second) continue;
        // A label is shown with no arguments, so a text that holds even {0} is a fault here.
        job.Attempt([&] { texts.Require(*key, 0); });
    }
    const Value* children = object.Find("children");
    // An object without a map of children ends the recursion.
    if (!children || !children->IsMap()) return;
    for (const auto& child : children->AsMap()) CheckLabels(job, child.value, texts, seen);
}

void CheckDocuments(Job& job, const TextSources& texts) {
    const engine::Documents& documents = engine::App().GetContent().GetDocuments();
    std::set<std::string> seen;
    for (const std::string& path : documents.Paths()) {
        // Abstract documents are passed over, and so are those with an "asset" field at their top
        // level.
        if (documents.IsAbstract(path) || documents.Raw(path).Find("asset")) continue;
        try {
            CheckLabels(job, documents.Expanded(path), texts, seen);
        } catch (const engine::DataError&) {
            // The step that loads the documents reports it.
        }
    }
}

}  // namespace

void CheckTextKeys(Job& job, const TableSources& tables, const TextSources& texts) {
    for (const TextField& field : kTextFields) {
        for (const Value* key : tables.Select(field.table, field.path)) {
            job.Attempt([&] { texts.Require(*key, field.argumentCount); });
        }
    }
    // These texts are kept out of the list above because their argument count is the length of the
    // row's own option list: with two options a text may use {0} and {1}, but not {2}.
    for (const Value& option : tables.Rows("GameDataEquipItemOption")) {
        job.Attempt(
            [&] { texts.Require(option.At("infomation"), static_cast<int>(Select(option, "options").size())); });
    }
    CheckDocuments(job, texts);
}

}  // namespace pack
