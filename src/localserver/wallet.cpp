#include "localserver/wallet.h"

#include <algorithm>
#include <limits>

#include "engine/data/fields.h"
#include "engine/data/json.h"
#include "localserver/refusal.h"

namespace localserver {

int Wallet::Diamonds() const {
    Rows row = database_.Query("SELECT diamonds FROM players WHERE id = ?", player_);
    return row.Next() ? row.Int(0) : 0;
}

void Wallet::AddDiamonds(std::int64_t change) {
    const auto total = std::clamp<std::int64_t>(Diamonds() + change, 0, std::numeric_limits<int>::max());
    database_.Execute("UPDATE players SET diamonds = ? WHERE id = ?", total, player_);
}

void Wallet::Pay(std::int64_t diamonds) {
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
    const auto room = static_cast<std::size_t>(std::max(kMostBoxesPerShelf - Count(shelf), 0));
    if (boxes.empty() || room == 0) return;
    const std::vector<int> fitting(boxes.begin(),
                                   boxes.begin() + static_cast<std::ptrdiff_t>(std::min(room, boxes.size())));
    database_.Execute("INSERT INTO boxes (player, shelf, box) SELECT ?, ?, value FROM json_each(?) ORDER BY key",
                      player_, shelf, engine::WriteJson(engine::ToValue(fitting)));
}

bool Wallet::Take(Shelf shelf, int box) {
    return database_.Execute(
               "DELETE FROM boxes WHERE id = (SELECT MIN(id) FROM boxes WHERE player = ? AND shelf = ? AND box = ?)",
               player_, shelf, box) > 0;
}

void Wallet::Take(Shelf shelf, const std::vector<int>& boxes) {
    if (boxes.empty()) return;
    // For each kind of box, the oldest as many as are asked for, one step along the index each, so that a removal
    // costs what it removes and not what the player holds.
    database_.Execute(
        "WITH RECURSIVE wanted (box, count) AS (SELECT value, COUNT(*) FROM json_each(?3) GROUP BY value), "
        "taken (box, id, left) AS ("
        "    SELECT box, (SELECT MIN(id) FROM boxes WHERE player = ?1 AND shelf = ?2 AND boxes.box = wanted.box), "
        "        count FROM wanted "
        "    UNION ALL "
        "    SELECT box, (SELECT MIN(id) FROM boxes WHERE player = ?1 AND shelf = ?2 AND boxes.box = taken.box "
        "        AND boxes.id > taken.id), left - 1 FROM taken WHERE left > 1 AND id IS NOT NULL) "
        "DELETE FROM boxes WHERE id IN (SELECT id FROM taken WHERE id IS NOT NULL)",
        player_, shelf, engine::WriteJson(engine::ToValue(boxes)));
}

}  // namespace localserver
