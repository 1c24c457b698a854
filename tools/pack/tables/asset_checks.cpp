/*
 * Checks that the asset tables, pictures and music which the game data calls for are listed in the
 * content documents. The wanted ids come from the parsed tables or are fixed here, and Check
 * strikes out those that a document provides and reports the rest as faults. Music is looked up by
 * key in the asset index instead. The index is loaded once, in the constructor, and shared by the
 * music and template checks.
 */
#include <fmt/format.h>

#include "engine/content/content.h"
#include "game/gamedata/game_data_manager.h"
#include "pack/tables/checks.h"

namespace pack {
namespace {

using namespace game;
using Ids = std::vector<int>;

// Added to an attribute's id to get the id of its second hit effect: attribute 3 needs the entries
// 3 and 1003.
constexpr int kCriticalHitOffset = 1000;
constexpr int kSystemLanguageFlag = 999999;

// The ids of the rows as the game will read them, in the table's own order.
template <class Record>
Ids IdsOf(const Table<Record>& table) {
    Ids ids;
    for (const Record& row : table) ids.push_back(RowId(row.id).value);
    return ids;
}

// Takes `first` by value and grows that copy. An id found in both lists stays twice, which does no
// harm, as std::erase in Check removes both.
Ids Joined(Ids first, const Ids& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// Holds references to the job and the tables, so it must not outlive either.
class AssetChecker {
public:
    AssetChecker(Job& job, const TableSources& tables)
        : job_(job),
          tables_(tables),
          data_(tables.Data()),
          content_(App().GetContent()),
          index_(content_.Load<AssetDataPackage>(GameDataManager::kAssetIndexPath)) {}

    void CheckTemplates() {
        Ids hitEffects = IdsOf(data_.gameDataAttr);
        for (const int attr : IdsOf(data_.gameDataAttr)) hitEffects.push_back(attr + kCriticalHitOffset);

        using Key = AssetPackageKey;
        // An empty list of ids, as for WeaponAttrEffect, asks only that the asset table itself
        // exists.
        const std::pair<Key, Ids> wanted[] = {
            {Key::BattleCharacter, IdsOf(data_.gameDataCharacter)},
            {Key::CardFSM, IdsOf(data_.gameDataCard)},
            {Key::HitEffect, hitEffects},
            {Key::BattleEffect, IdsOf(data_.gameDataBattleEffect)},
            {Key::ItemModel, IdsOf(data_.gameDataItem)},
            {Key::WeaponAttrEffect, {}},
            {Key::EquipItem, IdsOf(data_.gameDataEqiupItem)},
            {Key::VornStoneEffect, IdsOf(data_.gameDataVornStone)},
            {Key::EquipItemOption, IdsOf(data_.gameDataEquipItemOption)},
            {Key::LittleHuman, IdsOf(data_.gameDataLittleHuman)},
            {Key::ChestBox, IdsOf(data_.gameDataChestBox)},
            {Key::Achievement, IdsOf(data_.gameDataAchievement)},
        };
        for (const auto& [key, ids] : wanted) {
            const auto* package = index_->GetPackage(key);
            // Without the package there is no path to check, so this throws rather than adding a
            // fault, and the packages after it are not looked at.
            if (!package) throw DataError(LocationOf(index_->Path()), "list a table for " + EnumName(key));
            Check(package->assetTable, "list", "id", "templateObject", ids);
        }
    }

    void CheckPictures() {
        Ids languages{kSystemLanguageFlag};
        for (const Value* code : tables_.Select("GameDataSystem", "supportLanguages.code")) {
            languages.push_back(FromValue<int>(*code));
        }
        Ids attrs = IdsOf(data_.gameDataAttr);
        // None needs no picture, though CheckTemplates does ask for its hit effects if the table
        // has such a row.
        std::erase(attrs, static_cast<int>(EnumDataBattleAttr::None));

        const std::pair<std::string, Ids> wanted[] = {
            {"cards", IdsOf(data_.gameDataCard)},
            {"items", IdsOf(data_.gameDataItem)},
            {"equip_items", Joined(IdsOf(data_.gameDataEqiupItem), IdsOf(data_.gameDataVornStone))},
            {"chest_boxes", IdsOf(data_.gameDataChestBox)},
            {"attrs", attrs},
            {"frames", {0, 1, 2, 3, 4, 5, 6, 10000}},
            {"map_icons", {3, 4, 5, 6, 201, 202, 203}},
            {"languages", languages},
        };
        for (const auto& [name, ids] : wanted) Check("/assets/images/" + name, "images", "keyId", "imageObject", ids);
    }

    void CheckMusic() {
        // These keys are fixed in the code, so a fault points at the index, while one for a battle
        // spot points at the id in its row.
        for (const char* key : {"title", "search", "lose", "dungeonclear"})
            RequireMusic(key, LocationOf(index_->Path()));
        // The same word picks the field and starts the key: a bgm.moveId of 12 asks for the music
        // "move-12".
        for (const char* kind : {"move", "battle", "place"}) {
            for (const Value* id : tables_.Select("GameDataBattleSpot", fmt::format("bgm.{}Id", kind))) {
                RequireMusic(fmt::format("{}-{}", kind, id->AsInt()), id->location);
            }
        }
    }

private:
    SourceLocation LocationOf(const std::string& path) const { return content_.GetDocuments().Raw(path).location; }

    /// Reads the document rather than the asset, so that one broken template does not hide what is missing.
    void Check(const std::string& path, const char* list, const char* idField, const char* templateField, Ids ids) {
        // Checked first, because the steps below need the document. One fault stands for the whole
        // table instead of one for each id.
        if (!content_.GetDocuments().Has(path)) {
            job_.Fault({}, "content" + path + ".yaml: this asset table is missing; add it");
            return;
        }
        const Value table = content_.GetDocuments().Expanded(path);
        for (const Value* entry : Select(table, list)) {
            // An entry counts only if its template field holds something; with a null there the id
            // is still reported. An entry whose id nobody asked for erases nothing and is
            // accepted.
            if (!Select(*entry, templateField).empty()) std::erase(ids, FromValue<int>(entry->At(idField)));
        }
        for (const int id : ids) {
            // The doubled braces print as single ones, as in: add an entry {keyId: 7, imageObject:
            // ...}.
            job_.Fault(table.location, fmt::format("add an entry {{{}: {}, {}: ...}}", idField, id, templateField));
        }
    }

    void RequireMusic(const std::string& key, SourceLocation where) {
        if (index_->GetMusicData(key)) return;
        job_.Fault(where, fmt::format("there is no music '{}'; list it in {}", key, index_->Path()));
    }

    Job& job_;
    const TableSources& tables_;
    const DataContainers& data_;
    Content& content_;
    // Must stay below `content_`: members are initialized in the order of declaration, and this
    // one is loaded through it.
    Ref<AssetDataPackage> index_;
};

}  // namespace

// The templates come last because CheckTemplates throws when the index lacks a package; by then
// the faults in music and pictures are already noted.
void CheckAssetTables(Job& job, const TableSources& tables) {
    AssetChecker checker(job, tables);
    checker.CheckMusic();
    checker.CheckPictures();
    checker.CheckTemplates();
}

}  // namespace pack
