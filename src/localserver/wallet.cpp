#include "localserver/wallet.h"

#include <algorithm>
#include <limits>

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

void Wallet::Put(Shelf shelf, int box) {
    database_.Execute("INSERT INTO boxes (player, shelf, box) VALUES (?, ?, ?)", player_, shelf, box);
}

bool Wallet::Take(Shelf shelf, int box) {
    return database_.Execute(
               "DELETE FROM boxes WHERE id = (SELECT MIN(id) FROM boxes WHERE player = ? AND shelf = ? AND box = ?)",
               player_, shelf, box) > 0;
}

}  // namespace localserver
