/*
 * Reads the YAML table sources under content, fills in their defaults, and keeps prices and
 * rewards in maps by id. All reading happens in the constructor, which runs once through a static
 * local; after that there are only lookups. A lookup of an id that has no entry throws, so a
 * mistaken id doesn't pass for a price of zero.
 */
#include "support/price_list.h"

#include <algorithm>

#include "engine/base/error.h"
#include "engine/base/files.h"
#include "engine/data/yaml.h"
#include "support/game_test.h"

namespace game {
namespace {

namespace fs = std::filesystem;
using engine::Value;

// Rewards, box prices and the continue price are written in whole diamonds and multiplied by this.
// Donation prices are taken as they are written.
constexpr std::int64_t kHundredths = 100;

/// A source is a list of rows, or `defaults` that every row of `rows` starts from.
void AddRows(const fs::path& file, std::vector<Value>& rows) {
    const std::string text = engine::ReadWholeFile(file).value();
    const Value source = engine::ParseYaml(text, file.filename().string());
    if (source.IsList()) {
        rows.insert(rows.end(), source.AsList().begin(), source.AsList().end());
        return;
    }
    const Value* defaults = source.Find("defaults");
    for (const Value& row : source.At("rows").AsList()) {
        // Each row starts from its own copy of the defaults. Defaults {tier: 1, price: {donation:
        // 5}} with the row {id: 7, tier: 2} keep the price and give tier 2. Only top-level keys
        // are merged, so a row with its own price replaces the whole default price.
        Value whole = defaults ? *defaults : Value(Value::Map{});
        for (const auto& [key, value] : row.AsMap()) whole.Set(key, value);
        rows.push_back(std::move(whole));
    }
}

/// A table is one source, or a folder of them.
std::vector<Value> RowsOf(const std::string& table) {
    const fs::path tables = ProjectFolder() / "content" / "tables";
    std::vector<Value> rows;
    if (fs::is_directory(tables / table)) {
        std::vector<fs::path> files(fs::directory_iterator(tables / table), fs::directory_iterator());
        // A directory is listed in no fixed order. Sorting keeps the rows in the same order
        // everywhere, which matters because a later row replaces an earlier one with the same id.
        std::ranges::sort(files);
        for (const fs::path& file : files) AddRows(file, rows);
    } else {
        AddRows(tables / (table + ".yaml"), rows);
    }
    if (rows.empty()) throw engine::Error("no rows in the table source " + table);
    return rows;
}

int IdOf(const Value& row) {
    return static_cast<int>(row.At("id").AsInt());
}

// A row with no price, no donation or a donation that isn't an integer counts as 0, so it still
// gets an entry.
std::int64_t DonationOf(const Value& row) {
    const Value* price = row.Find("price");
    const Value* donation = price ? price->Find("donation") : nullptr;
    return donation && donation->IsInt() ? donation->AsInt() : 0;
}

std::vector<int> IntsOf(const Value& list) {
    std::vector<int> ints;
    for (const Value& value : list.AsList()) ints.push_back(static_cast<int>(value.AsInt()));
    return ints;
}

}  // namespace

const PriceList& PriceList::OfContent() {
    static const PriceList list;
    return list;
}

PriceList::PriceList() {
    for (const Value& row : RowsOf("GameDataItem")) itemDonations_[IdOf(row)] = DonationOf(row);
    for (const char* table : {"GameDataEqiupItem", "GameDataVornStone"}) {
        for (const Value& row : RowsOf(table)) equipmentDonations_[IdOf(row)] = DonationOf(row);
    }
    for (const Value& row : RowsOf("GameDataAchievement")) {
        const Value& reward = row.At("reward");
        // The entry is made before the kind is looked at, so an achievement with another kind of
        // reward is found with nothing in it.
        Reward& paid = achievementRewards_[IdOf(row)];
        const std::string kind = reward.At("kind").AsString();
        for (const int value : IntsOf(reward.At("value"))) {
            // The values of a diamond reward add up: [2, 3] gives 500 hundredths. For chests each
            // value is a box id, and a repeated id means another box.
            if (kind == "Diamond") paid.diamonds += value * kHundredths;
            if (kind == "ChestBox") paid.boxes.push_back(value);
        }
    }
    for (const Value& row : RowsOf("GameDataChestBox")) {
        // A box without this price gets no entry, which keeps it apart from one that costs 0.
        if (const Value* price = row.Find("buyPoint")) boxPrices_[IdOf(row)] = price->AsInt() * kHundredths;
    }
    continuePrice_ = RowsOf("GameDataSystem").front().At("battle").At("continueDiamond").AsInt() * kHundredths;
}

std::int64_t PriceList::Donation(const std::vector<int>& items, const std::vector<int>& equipItems) const {
    std::int64_t total = 0;
    // A repeated id is paid each time: two units of an item worth 30 give 60.
    for (const int id : items) total += itemDonations_.at(id);
    for (const int id : equipItems) total += equipmentDonations_.at(id);
    return total;
}

}  // namespace game
