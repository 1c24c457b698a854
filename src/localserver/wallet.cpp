/*
 * Reads and changes one player's diamonds and chest boxes directly in the database, keeping no
 * balance or box list in memory between calls. Diamonds sit in the player's own row, and payments
 * go through the same clamped update as other changes. Boxes are one row each, and their row ids
 * give the shelf order that listing, adding and taking rely on.
 */
#include "localserver/wallet.h"

#include <algorithm>
#include <limits>
#include <map>

#include "engine/data/fields.h"
#include "engine/data/json.h"
#include "localserver/refusal.h"

namespace localserver {

int Wallet::Diamonds() const {
    Rows row = database_.Query("SELECT diamonds FROM players WHERE id = ?", player_);
    return row.Next() ? row.Int(0) : 0;
}

void Wallet::AddDiamonds(std::int64_t change) {
    // The sum is made in 64 bits before it is clamped: 2147483647 plus 100 stays 2147483647, and
    // 50 minus 80 ends at 0.
    const auto total = std::clamp<std::int64_t>(Diamonds() + change, 0, std::numeric_limits<int>::max());
    database_.Execute("UPDATE players SET diamonds = ? WHERE id = ?", total, player_);
}

void Wallet::Pay(std::int64_t diamonds) {
    // Has to come before the deduction, because the clamp in AddDiamonds would turn an overdraft
    // into a balance of zero without complaint.
    Require(Diamonds() >= diamonds, game::RTErrorCode::NoMoney);
    AddDiamonds(-diamonds);
}

std::vector<int> Wallet::Boxes(Shelf shelf) const {
    std::vector<int> boxes;
    Rows rows = database_.Query("SELECT box FROM boxes WHERE player = ? AND shelf = ? ORDER BY id", player_, shelf);
    while (rows.Next()) boxes.push_back(rows.Int(0));
    return boxes;
}

int Wallet::Count(Shelf shelf) const {
    Rows row = database_.Query("SELECT COUNT(*) FROM boxes WHERE player = ? AND shelf = ?", player_, shelf);
    return row.Next() ? row.Int(0) : 0;
}

bool Wallet::HasRoom(Shelf shelf) const {
    return Count(shelf) < kMostBoxesPerShelf;
}

void Wallet::Put(Shelf shelf, const std::vector<int>& boxes) {
    // A shelf that is already over the limit gives a negative difference, which would become a
    // huge size without the max.
    const auto room = static_cast<std::size_t>(std::max(kMostBoxesPerShelf - Count(shelf), 0));
    if (boxes.empty() || room == 0) return;
    // With room for two, a list of three keeps its first two and drops the third silently.
    const std::vector<int> fitting(boxes.begin(),
                                   boxes.begin() + static_cast<std::ptrdiff_t>(std::min(room, boxes.size())));
    // The key is the index in the list, so ids rise in list order and Boxes returns the same
    // order.
    database_.Execute("INSERT INTO boxes (player, shelf, box) SELECT ?, ?, value FROM json_each(?) ORDER BY key",
                      player_, shelf, engine::WriteJson(engine::ToValue(fitting)));
}

bool Wallet::Take(Shelf shelf, int box) {
    // With no match MIN gives NULL, which equals no id, so no row goes and the result is false.
    return database_.Execute(
               "DELETE FROM boxes WHERE id = (SELECT MIN(id) FROM boxes WHERE player = ? AND shelf = ? AND box = ?)",
               player_, shelf, box) > 0;
}

void Wallet::Take(Shelf shelf, const std::vector<int>& boxes) {
    std::map<int, std::int64_t> wanted;
    for (const int box : boxes) ++wanted[box];
    if (wanted.empty()) return;
    // One statement for each kind that the player holds and the list names, which the tables bound, however long the
    // list: each takes the oldest of its kind along the index, so a removal costs what it removes.
    std::vector<int> held;
    // Read to its end before the first delete, so no removal happens under an open query.
    Rows kinds = database_.Query("SELECT DISTINCT box FROM boxes WHERE player = ? AND shelf = ?", player_, shelf);
    while (kinds.Next()) held.push_back(kinds.Int(0));
    for (const int box : held) {
        const auto found = wanted.find(box);
        if (found == wanted.end()) continue;
        database_.Execute(
            "DELETE FROM boxes WHERE id IN "
            "(SELECT id FROM boxes WHERE player = ? AND shelf = ? AND box = ? ORDER BY id LIMIT ?)",
            player_, shelf, box, found->second);
    }
}

}  // namespace localserver
